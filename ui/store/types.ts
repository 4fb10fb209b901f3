// Records of the local practice store shared with the practice, progress and app features:
// the set-up form's settings, a finished drill as handed to the store, and what reads give back.

export type PracticeType = "Listening" | "Flash";
export type PracticeMode = "Structured" | "Custom";
export type PracticeLevel = "Prefoundation" | "Foundation" | "Construction";
export type PracticeSpeed = "Slower" | "Slow" | "Normal" | "Fast" | "Faster";
export type PracticeFormula = "None" | "All" | "Small Friends" | "Big Friends" | "Mixed Friends";

// Key order is the order the set-up form builds the record; it is stored as written.
export interface StructuredPracticeSettings {
  mode: "Structured";
  level: PracticeLevel;
  practiceType: PracticeType;
  numQuestions: number;
  speed: PracticeSpeed;
}

export interface CustomPracticeSettings {
  mode: "Custom";
  practiceType: PracticeType;
  digits: number;
  rows: number[];
  formula: PracticeFormula;
  subtraction: boolean;
  numQuestions: number;
  speed: PracticeSpeed;
}

export type PracticeSettings = StructuredPracticeSettings | CustomPracticeSettings;

export interface AnswerResult {
  question: number[];
  userAnswer: number;
  correctAnswer: number;
  correct: boolean;
  round: number;
}

// A finished (or ended early) drill; times are epoch milliseconds.
export interface SessionResult {
  settings: PracticeSettings;
  results: AnswerResult[];
  total: number;
  startedAt: number;
  finishedAt: number;
  durationMs: number;
  endedEarly: boolean;
}

export interface SavedAnswer {
  id: number;
  sessionId: number;
  questionIndex: number;
  round: number;
  question: number[];
  userAnswer: number;
  correctAnswer: number;
  correct: boolean;
}

export interface SavedSession {
  id: number;
  startedAt: number;
  finishedAt: number;
  durationMs: number;
  practiceType: PracticeType;
  mode: PracticeMode;
  level: PracticeLevel | null;
  speed: PracticeSpeed;
  numQuestions: number;
  total: number;
  answered: number;
  correct: number;
  missed: number;
  remaining: number;
  accuracy: number;
  endedEarly: boolean;
  settings: PracticeSettings;
  answers: SavedAnswer[];
}

export interface UserSettings {
  theme: string;
  flash_level: string;
  flash_speed: string;
  flash_questions: string;
  listening_level: string;
  listening_speed: string;
  listening_questions: string;
  listening_subtraction: boolean;
  listening_warning: boolean;
  notifications_enabled: boolean;
  onboarding_completed: boolean;
}

export type SettingKey = keyof UserSettings;

export type ProgressRange = "7D" | "30D" | "All";

export interface ActivityDay {
  day: string;
  label: string;
  sessions: number;
  answered: number;
}

export interface ProgressOverview {
  sessions: number;
  answered: number;
  correct: number;
  accuracy: number;
  streak: number;
  activity: ActivityDay[];
}

export interface PracticeTypeTotals {
  practiceType: PracticeType;
  sessions: number;
  answered: number;
  correct: number;
  accuracy: number;
}

export interface SessionSummary {
  id: number;
  finishedAt: number;
  practiceType: PracticeType;
  mode: PracticeMode;
  level: PracticeLevel | null;
  total: number;
  answered: number;
  correct: number;
  accuracy: number;
  endedEarly: boolean;
  settings: PracticeSettings;
}

export interface ProgressData {
  overview: ProgressOverview;
  byType: PracticeTypeTotals[];
  practiceHistory: SessionSummary[];
}

export interface ProgressState {
  data: ProgressData;
  range: ProgressRange;
  setRange: (range: ProgressRange) => void;
  loaded: boolean;
  loading: boolean;
  error: string | null;
  refresh: () => Promise<void>;
}

export interface SettingsContextValue {
  settings: UserSettings;
  loading: boolean;
  setSetting: (key: string, value: string) => Promise<void>;
  reloadSettings: () => Promise<void>;
  resetToDefaults: () => Promise<void>;
}
