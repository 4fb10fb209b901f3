// One overview figure of the progress page: icon and value over a small capitalised label.
import type { LucideIcon } from "lucide-react";
import { mergeClassNames } from "../kit";

export interface MetricTileProps {
  label: string;
  value: string;
  icon: LucideIcon;
  color: string;
}

export function MetricTile({ label, value, icon: Icon, color }: MetricTileProps) {
  return (
    <div className="rounded-lg border bg-card p-3 text-center" data-metric={label}>
      <div className="flex items-center justify-center gap-1.5">
        <Icon className={mergeClassNames("h-3.5 w-3.5", color)} aria-hidden="true" />
        <span className="text-lg font-extrabold">{value}</span>
      </div>
      <p className="text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">{label}</p>
    </div>
  );
}
