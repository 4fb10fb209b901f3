// "Refresh" of a list card; its icon spins and it is disabled while the list loads.
import { RefreshCw } from "lucide-react";
import { Button, mergeClassNames } from "../../kit";

export function RefreshButton({ loading, onClick }: { loading: boolean; onClick: () => void }) {
  return (
    <Button variant="outline" size="sm" disabled={loading} onClick={onClick}>
      <RefreshCw className={mergeClassNames("mr-2 h-4 w-4", loading && "animate-spin")} aria-hidden="true" />
      Refresh
    </Button>
  );
}
