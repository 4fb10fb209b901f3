// Every post and notification, newest change first, each with an editor pen and a delete.
import type { ReactNode } from "react";
import { Pencil, Trash2 } from "lucide-react";
import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../kit";
import { displayText, formatShortDate, itemKey } from "../feedValues";
import type { ManageEntry } from "./manageList";
import { RefreshButton } from "./RefreshButton";

interface ManageCardProps {
  entries: ManageEntry[];
  loading: boolean;
  editor: ReactNode;
  onRefresh: () => void;
  onEdit: (entry: ManageEntry) => void;
  onDelete: (entry: ManageEntry) => void;
}

export function ManageCard({ entries, loading, editor, onRefresh, onEdit, onDelete }: ManageCardProps) {
  return (
    <Card>
      <CardHeader className="flex-row items-start justify-between space-y-0">
        <div className="space-y-1">
          <CardTitle className="text-lg">Manage Content</CardTitle>
          <CardDescription className="text-xs">Edit or delete posts and updates</CardDescription>
        </div>
        <RefreshButton loading={loading} onClick={onRefresh} />
      </CardHeader>
      <CardContent className="space-y-3">
        {editor}
        {loading && <p className="text-sm text-muted-foreground">Loading...</p>}
        {!loading && entries.length === 0 && <p className="text-sm text-muted-foreground">No content yet</p>}
        <ul className="space-y-2">
          {entries.map((entry, i) => (
            <ManageRow
              key={`${entry.kind}-${itemKey(entry.item, i)}`}
              entry={entry}
              onEdit={onEdit}
              onDelete={onDelete}
            />
          ))}
        </ul>
      </CardContent>
    </Card>
  );
}

const PILL = "rounded px-1.5 py-0.5 text-[10px] font-bold";

function ManageRow({
  entry,
  onEdit,
  onDelete,
}: {
  entry: ManageEntry;
  onEdit: ManageCardProps["onEdit"];
  onDelete: ManageCardProps["onDelete"];
}) {
  const { item, kind } = entry;
  const status = displayText(item.status);
  const updated = formatShortDate(item.updatedAt);
  return (
    <li className="flex items-start gap-3 rounded-lg border p-3" data-manage-kind={kind}>
      <div className="min-w-0 flex-1 space-y-1">
        <div className="flex items-center gap-2">
          <span className="truncate text-sm font-semibold">{displayText(item.title)}</span>
          {kind === "post" ? (
            <span className={`${PILL} bg-blue-100 text-blue-700`}>Post</span>
          ) : (
            <span className={`${PILL} bg-purple-100 text-purple-700`}>Update</span>
          )}
          {kind === "post" && (
            <span
              className={`${PILL} ${status === "Draft" ? "bg-amber-100 text-amber-700" : "bg-emerald-100 text-emerald-700"}`}
            >
              {status}
            </span>
          )}
        </div>
        <p className="line-clamp-2 whitespace-pre-wrap break-words text-xs text-muted-foreground">
          {displayText(kind === "post" ? item.content : item.body)}
        </p>
        {updated !== "" && <p className="text-[10px] text-muted-foreground">{`Updated ${updated}`}</p>}
      </div>
      <Button variant="ghost" size="icon" aria-label="Edit" onClick={() => onEdit(entry)}>
        <Pencil className="h-4 w-4" aria-hidden="true" />
      </Button>
      <Button variant="ghost" size="icon" aria-label="Delete" className="text-red-600" onClick={() => onDelete(entry)}>
        <Trash2 className="h-4 w-4" aria-hidden="true" />
      </Button>
    </li>
  );
}
