// The settings page's select rows and their own choice lists (the set-up form offers
// more question counts).
import type { SettingKey } from "../../store";

export interface SelectRow {
  label: string;
  key: SettingKey;
  options: readonly string[];
}

const SPEEDS = ["Slower", "Slow", "Normal", "Fast", "Faster"];
const QUESTION_COUNTS = ["2", "5", "10", "15", "20"];

export const LISTENING_ROWS: readonly SelectRow[] = [
  { label: "Default Level", key: "listening_level", options: ["Prefoundation", "Foundation", "Construction"] },
  { label: "Default Speed", key: "listening_speed", options: SPEEDS },
  { label: "Default Questions", key: "listening_questions", options: QUESTION_COUNTS },
];

export const FLASH_ROWS: readonly SelectRow[] = [
  { label: "Default Level", key: "flash_level", options: ["Foundation", "Construction"] },
  { label: "Default Speed", key: "flash_speed", options: SPEEDS },
  { label: "Default Questions", key: "flash_questions", options: QUESTION_COUNTS },
];
