// Questions answered per day as bars, oldest day first; the busiest day fills the chart and a
// day without answers keeps a small stub so every day stays visible and hoverable.
import type { ActivityDay } from "../store";
import { Tooltip, TooltipContent, TooltipTrigger } from "../kit";

const STUB_PERCENT = 2;

export function barHeightPercent(answered: number, max: number): number {
  // Multiplying first keeps whole shares whole (7 of 25 is 28%, not 28.000000000000004%).
  return Math.max((answered * 100) / max, STUB_PERCENT);
}

function weekday(label: string): string {
  return label.split(" ")[0] ?? "";
}

export function ActivityChart({ activity }: { activity: ActivityDay[] }) {
  const max = Math.max(1, ...activity.map((day) => day.answered));
  return (
    <div>
      <div className="flex h-32 items-end gap-1.5">
        {activity.map((day) => {
          const text = `${day.label}: ${day.answered} questions`;
          return (
            <Tooltip key={day.day}>
              <TooltipTrigger asChild>
                {/* The height changes at run time, so it goes through the style prop. */}
                <div
                  role="img"
                  aria-label={text}
                  data-activity-day={day.day}
                  className="flex-1 rounded-t-sm bg-primary/80 transition-colors hover:bg-primary"
                  style={{ height: `${barHeightPercent(day.answered, max)}%` }}
                />
              </TooltipTrigger>
              <TooltipContent>{text}</TooltipContent>
            </Tooltip>
          );
        })}
      </div>
      <div className="mt-1 flex gap-1.5" aria-hidden="true">
        {activity.map((day) => (
          <span key={day.day} className="min-w-0 flex-1 truncate text-center text-[9px] text-muted-foreground">
            {weekday(day.label)}
          </span>
        ))}
      </div>
    </div>
  );
}
