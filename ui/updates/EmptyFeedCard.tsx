// The card of a tab whose list is empty, or whose request failed.
import { Newspaper } from "lucide-react";
import { Card, CardContent } from "../kit";

export function EmptyFeedCard({ noun, source }: { noun: string; source: string }) {
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-2 pt-6 text-center">
        <Newspaper className="h-10 w-10 text-muted-foreground" aria-hidden="true" />
        <p className="font-semibold">{`No ${noun} yet`}</p>
        <p className="text-sm text-muted-foreground">{`${source} will appear here when available.`}</p>
      </CardContent>
    </Card>
  );
}
