// Unpublished posts, to review, edit, publish or delete.
import { Pencil } from "lucide-react";
import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../kit";
import { displayText, formatShortDate, itemKey, type FeedItem } from "../feedValues";
import { RefreshButton } from "./RefreshButton";

interface DraftsCardProps {
  drafts: FeedItem[];
  loading: boolean;
  error: string | null;
  busy: boolean;
  onRefresh: () => void;
  onEdit: (draft: FeedItem) => void;
  onPublish: (draft: FeedItem) => void;
  onDelete: (draft: FeedItem) => void;
}

export function DraftsCard({ drafts, loading, error, busy, onRefresh, onEdit, onPublish, onDelete }: DraftsCardProps) {
  return (
    <Card>
      <CardHeader className="flex-row items-start justify-between space-y-0">
        <div className="space-y-1">
          <CardTitle className="text-lg">Drafts</CardTitle>
          <CardDescription>Review unpublished posts</CardDescription>
        </div>
        <RefreshButton loading={loading} onClick={onRefresh} />
      </CardHeader>
      <CardContent className="space-y-3">
        {loading && <p className="text-sm text-muted-foreground">Loading drafts...</p>}
        {error !== null && (
          <div className="space-y-2 rounded-lg border border-red-200 bg-red-50 p-3" role="alert">
            <p className="break-words text-sm text-red-700">{error}</p>
            <Button variant="outline" size="sm" onClick={onRefresh}>
              Try again
            </Button>
          </div>
        )}
        {!loading && error === null && drafts.length === 0 && (
          <p className="text-sm text-muted-foreground">No drafts</p>
        )}
        <ul className="space-y-2">
          {drafts.map((draft, i) => {
            const created = formatShortDate(draft.createdAt);
            return (
              <li key={itemKey(draft, i)} className="space-y-2 rounded-lg border p-3" data-draft="">
                <p className="text-sm font-semibold">{displayText(draft.title)}</p>
                <p className="line-clamp-2 whitespace-pre-wrap break-words text-xs text-muted-foreground">
                  {displayText(draft.content)}
                </p>
                {created !== "" && <p className="text-[10px] text-muted-foreground">{created}</p>}
                <div className="flex gap-2">
                  <Button size="sm" variant="outline" onClick={() => onEdit(draft)}>
                    <Pencil className="mr-2 h-4 w-4" aria-hidden="true" />
                    Edit
                  </Button>
                  <Button size="sm" disabled={busy} onClick={() => onPublish(draft)}>
                    Publish
                  </Button>
                  <Button size="sm" variant="destructive" onClick={() => onDelete(draft)}>
                    Delete
                  </Button>
                </div>
              </li>
            );
          })}
        </ul>
      </CardContent>
    </Card>
  );
}
