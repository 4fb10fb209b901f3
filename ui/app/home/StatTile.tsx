// One tile of the home snapshot: icon and value over label and sub-line.
import { mergeClassNames } from "../../kit";
import type { SnapshotTile } from "./snapshotTiles";

export type StatTileProps = SnapshotTile;

export function StatTile({ label, value, sub, icon: Icon, color, bg }: StatTileProps) {
  return (
    <div className={mergeClassNames("space-y-2 rounded-xl p-3", bg)}>
      <div className="flex items-center justify-between">
        <Icon className={mergeClassNames("h-4 w-4", color)} />
        <span className={mergeClassNames("text-xs font-bold", color)}>{value}</span>
      </div>
      <div>
        <p className="text-xs font-semibold">{label}</p>
        <p className="text-[10px] text-muted-foreground">{sub}</p>
      </div>
    </div>
  );
}
