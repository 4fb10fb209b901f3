// Icon and colours of each practice type, shared by the per-type panels and the session rows.
// Class names are whole words so the stylesheet generator finds them.
import { Volume2, Zap, type LucideIcon } from "lucide-react";

export interface PracticeTypeLook {
  icon: LucideIcon;
  iconColor: string;
  tileBackground: string;
}

const LISTENING: PracticeTypeLook = {
  icon: Volume2,
  iconColor: "text-blue-slate-500",
  tileBackground: "bg-blue-slate-100",
};

const FLASH: PracticeTypeLook = {
  icon: Zap,
  iconColor: "text-pale-sky-500",
  tileBackground: "bg-pale-sky-100",
};

export function practiceTypeLook(practiceType: unknown): PracticeTypeLook {
  return practiceType === "Flash" ? FLASH : LISTENING;
}
