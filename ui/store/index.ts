// Public face of the local practice store: the database handle, settings, sessions and statistics.
export type {
  ActivityDay,
  AnswerResult,
  CustomPracticeSettings,
  PracticeFormula,
  PracticeLevel,
  PracticeMode,
  PracticeSettings,
  PracticeSpeed,
  PracticeType,
  PracticeTypeTotals,
  ProgressData,
  ProgressOverview,
  ProgressRange,
  ProgressState,
  SavedAnswer,
  SavedSession,
  SessionResult,
  SessionSummary,
  SettingKey,
  SettingsContextValue,
  StructuredPracticeSettings,
  UserSettings,
} from "./types";
export { getDatabase } from "./database";
export { LocalDatabase, type SqlParam, type SqlRow, type SqlRunner } from "./localDatabase";
export { DB_STORAGE_KEY, PersistError } from "./imageStorage";
export { DEFAULT_SETTINGS, loadSettings, resetSettings, saveSetting } from "./settings";
export { SettingsProvider, useSettings } from "./SettingsProvider";
export { deleteSession, getSession, saveSession } from "./sessions";
export { EMPTY_PROGRESS, loadProgress } from "./progress";
export { DAY_MS } from "./calendar";
export { percentOf } from "./percent";
export { useProgress } from "./useProgress";
