// Text forms of stored session values for the progress and review pages. Every function is
// total: a value a damaged record may hold (NaN, null, a partial object) gives "" instead of
// throwing, because a throw while rendering replaces the whole window with the error screen.

const SESSION_LINE_DATE: Intl.DateTimeFormatOptions = {
  month: "short",
  day: "numeric",
  hour: "numeric",
  minute: "2-digit",
};

const SESSION_DATE: Intl.DateTimeFormatOptions = { weekday: "short", ...SESSION_LINE_DATE };

function formatTime(ms: unknown, options: Intl.DateTimeFormatOptions): string {
  if (typeof ms !== "number" || !Number.isFinite(ms)) return "";
  try {
    return new Intl.DateTimeFormat(undefined, options).format(ms);
  } catch {
    return ""; // beyond the range a Date can hold
  }
}

/** "Mar 9, 11:50 PM" in the user's locale and time zone. */
export function formatSessionLineDate(ms: unknown): string {
  return formatTime(ms, SESSION_LINE_DATE);
}

/** "Wed, Mar 5, 9:07 PM" in the user's locale and time zone. */
export function formatSessionDate(ms: unknown): string {
  return formatTime(ms, SESSION_DATE);
}

/** Whole seconds, at least one, as "62m 5s" or "59s"; no hour unit. */
export function formatDuration(ms: unknown): string {
  if (typeof ms !== "number" || !Number.isFinite(ms)) return "";
  const seconds = Math.max(1, Math.round(ms / 1000));
  const minutes = Math.floor(seconds / 60);
  const rest = seconds % 60;
  return minutes > 0 ? `${minutes}m ${rest}s` : `${rest}s`;
}

/** An integer with the locale's digit grouping ("12,345" in en-US). */
export function formatCount(value: unknown): string {
  if (typeof value !== "number" || !Number.isFinite(value)) return "";
  return new Intl.NumberFormat().format(value);
}

/** A figure as plain decimal text, without grouping; "" for anything but a finite number. */
export function formatNumber(value: unknown): string {
  return typeof value === "number" && Number.isFinite(value) ? String(value) : "";
}

/** A question's numbers as "7, -2, 5". */
export function formatQuestion(question: unknown): string {
  if (!Array.isArray(question)) return "";
  return question.map(formatNumber).filter(Boolean).join(", ");
}

function isText(value: unknown): value is string {
  return typeof value === "string" && value !== "";
}

/** The drill of a stored settings record: "Foundation · Normal" or "Custom · 2d · Fast". */
export function describeDrill(settings: unknown): string {
  if (typeof settings !== "object" || settings === null) return "";
  const { mode, level, speed, digits } = settings as Record<string, unknown>;
  if (!isText(speed)) return "";
  if (mode === "Structured") return isText(level) ? `${level} · ${speed}` : "";
  if (mode === "Custom") return isText(formatNumber(digits)) ? `Custom · ${digits}d · ${speed}` : "";
  return "";
}

/** The non-empty parts joined with " · ", so an unreadable part leaves no dangling separator. */
export function joinParts(parts: string[]): string {
  return parts.filter(Boolean).join(" · ");
}

/** The line under a recent session's name: its finish time and its drill. */
export function formatSessionLine(finishedAt: unknown, settings: unknown): string {
  return joinParts([formatSessionLineDate(finishedAt), describeDrill(settings)]);
}
