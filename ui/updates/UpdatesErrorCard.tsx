// Shown when the backend answered a list request without a list.
import { BACKEND_URL } from "../app/config";
import { Button, Card, CardContent } from "../kit";

export function UpdatesErrorCard({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <Card className="border-amber-200 bg-amber-50" role="alert">
      <CardContent className="space-y-2 pt-6">
        <p className="text-sm font-semibold text-amber-800">Unable to load</p>
        <p className="break-words text-xs text-amber-700">{message}</p>
        <p className="text-xs text-amber-600">
          {"Backend: "}
          <code className="rounded bg-amber-100 px-1 py-0.5 font-mono">{BACKEND_URL}</code>
        </p>
        <Button variant="outline" size="sm" onClick={onRetry}>
          Try again
        </Button>
      </CardContent>
    </Card>
  );
}
