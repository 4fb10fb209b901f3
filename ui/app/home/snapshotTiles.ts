// The four tiles of the home page's 30-day snapshot, from the progress figures as given.
import { Calendar, Flame, Volume2, Zap, type LucideIcon } from "lucide-react";
import type { PracticeType, ProgressData } from "../../store";

export interface SnapshotTile {
  label: string;
  value: string;
  sub: string;
  icon: LucideIcon;
  // Whole class names, so the stylesheet build finds them in the source.
  color: string;
  bg: string;
}

const LOADING_VALUE = "...";

function practiceTile(data: ProgressData, type: PracticeType): Pick<SnapshotTile, "value" | "sub"> {
  const totals = data.byType.find((entry) => entry.practiceType === type);
  const answered = totals?.answered ?? 0;
  return answered > 0
    ? { value: `${totals?.accuracy ?? 0}%`, sub: `${answered} answered` }
    : { value: "--", sub: "No sessions" };
}

export function snapshotTiles(data: ProgressData, loading: boolean): SnapshotTile[] {
  const { streak, sessions } = data.overview;
  const listening = practiceTile(data, "Listening");
  const flash = practiceTile(data, "Flash");
  const tiles: SnapshotTile[] = [
    {
      label: "Streak",
      value: `${streak} ${streak === 1 ? "day" : "days"}`,
      sub: streak > 0 ? "Keep going" : "Start today",
      icon: Flame,
      color: "text-orange-500",
      bg: "bg-orange-50",
    },
    { label: "Listening", ...listening, icon: Volume2, color: "text-blue-slate-500", bg: "bg-blue-slate-50" },
    { label: "Flash", ...flash, icon: Zap, color: "text-pale-sky-500", bg: "bg-pale-sky-50" },
    {
      label: "Sessions",
      value: String(sessions),
      sub: "Total sessions",
      icon: Calendar,
      color: "text-violet-500",
      bg: "bg-violet-50",
    },
  ];
  return loading ? tiles.map((tile) => ({ ...tile, value: LOADING_VALUE })) : tiles;
}
