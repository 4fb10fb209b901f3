// The student's local calendar: day keys, labels and the run of days ending today. Days are
// counted as calendar dates, not multiples of DAY_MS, so daylight-saving changes do not shift them.

export const DAY_MS = 86_400_000;

const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];

const pad = (n: number) => String(n).padStart(2, "0");

// "YYYY-MM-DD" of the local date; the store's queries key days with it too (local_day).
export function localDayKey(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function localDayLabel(date: Date): string {
  return `${WEEKDAYS[date.getDay()]} ${date.getDate()}`;
}

// Local midnights of the n days that end with the day of `now`, oldest first.
export function lastLocalDays(n: number, now: number): Date[] {
  const today = new Date(now);
  return Array.from(
    { length: n },
    (_, i) => new Date(today.getFullYear(), today.getMonth(), today.getDate() - (n - 1 - i)),
  );
}
