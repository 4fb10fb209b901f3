// The figures of the progress views for a range: totals, per-type totals, activity by local day
// with the streak, and the latest sessions. Four read-only queries; nothing is saved.
import { DAY_MS, lastLocalDays, localDayKey, localDayLabel } from "./calendar";
import { getDatabase } from "./database";
import { LOCAL_DAY_FUNCTION, type SqlParam, type SqlRow } from "./localDatabase";
import { percentOf } from "./percent";
import { mapSummaryRow } from "./sessions";
import type { ActivityDay, PracticeType, PracticeTypeTotals, ProgressData, ProgressRange } from "./types";

const PRACTICE_TYPES: PracticeType[] = ["Listening", "Flash"];

const emptyTotals = (practiceType: PracticeType): PracticeTypeTotals => ({
  practiceType,
  sessions: 0,
  answered: 0,
  correct: 0,
  accuracy: 0,
});

export const EMPTY_PROGRESS: ProgressData = {
  overview: { sessions: 0, answered: 0, correct: 0, accuracy: 0, streak: 0, activity: [] },
  byType: PRACTICE_TYPES.map(emptyTotals),
  practiceHistory: [],
};

// Lower bound of a range in epoch ms: a window sliding with the clock; "All" has none.
export function rangeStart(range: ProgressRange, now: number): number | null {
  if (range === "All") return null;
  return now - (range === "7D" ? 7 : 30) * DAY_MS;
}

const seriesLength = (range: ProgressRange) => (range === "7D" ? 7 : 30);

interface ActivityRow {
  day: string;
  sessions: number;
  answered: number | null;
}

export function buildActivity(rows: ActivityRow[], range: ProgressRange, now: number): ActivityDay[] {
  const byDay = new Map(rows.map((row) => [row.day, row]));
  return lastLocalDays(seriesLength(range), now).map((date) => {
    const day = localDayKey(date);
    const row = byDay.get(day);
    return { day, label: localDayLabel(date), sessions: row?.sessions ?? 0, answered: row?.answered ?? 0 };
  });
}

// Consecutive days with answers ending today, or yesterday while today has none yet.
export function computeStreak(series: ActivityDay[]): number {
  let streak = 0;
  for (let i = series.length - 1; i >= 0; i--) {
    if (series[i].answered > 0) streak++;
    else if (i !== series.length - 1) break;
  }
  return streak;
}

const ACTIVITY_QUERY = [
  `SELECT ${LOCAL_DAY_FUNCTION}(finished_at) as day,`,
  "COUNT(*) as sessions,",
  "SUM(answered) as answered",
  "FROM practice_sessions",
  "WHERE finished_at >= ?",
  "GROUP BY day",
  "ORDER BY day",
].join("\n");

export async function loadProgress(range: ProgressRange, now: number = Date.now()): Promise<ProgressData> {
  const db = await getDatabase();
  const bound = rangeStart(range, now);
  const filter = bound === null ? "" : " WHERE finished_at >= ?";
  const params: SqlParam[] = bound === null ? [] : [bound];
  const series = lastLocalDays(seriesLength(range), now);
  // The oldest bar covers its whole local day, which can start before the sliding bound
  // when the window holds a daylight-saving fall-back.
  const activityFrom = bound === null ? 0 : Math.min(bound, series[0].getTime());

  const totals = await db.getFirstAsync(
    `SELECT COUNT(*) as sessions, SUM(answered) as answered, SUM(correct) as correct\nFROM practice_sessions${filter}`,
    params,
  );
  const activityRows = await db.getAllAsync(ACTIVITY_QUERY, [activityFrom]);
  const typeRows = await db.getAllAsync(
    `SELECT practice_type, COUNT(*) as sessions, SUM(answered) as answered, SUM(correct) as correct\nFROM practice_sessions${filter}\nGROUP BY practice_type`,
    params,
  );
  const historyRows = await db.getAllAsync(
    `SELECT id, finished_at, practice_type, mode, level, total, answered, correct, accuracy, ended_early, settings_json\nFROM practice_sessions${filter}\nORDER BY finished_at DESC\nLIMIT 20`,
    params,
  );

  const activity = buildActivity(activityRows as unknown as ActivityRow[], range, now);
  const answered = Number(totals?.answered ?? 0);
  const correct = Number(totals?.correct ?? 0);
  return {
    overview: {
      sessions: Number(totals?.sessions ?? 0),
      answered,
      correct,
      accuracy: percentOf(correct, answered),
      streak: computeStreak(activity),
      activity,
    },
    byType: PRACTICE_TYPES.map((practiceType) => typeTotals(practiceType, typeRows)),
    practiceHistory: historyRows.map(mapSummaryRow),
  };
}

function typeTotals(practiceType: PracticeType, rows: SqlRow[]): PracticeTypeTotals {
  const row = rows.find((r) => r.practice_type === practiceType);
  if (!row) return emptyTotals(practiceType);
  const answered = Number(row.answered ?? 0);
  const correct = Number(row.correct ?? 0);
  return { practiceType, sessions: Number(row.sessions), answered, correct, accuracy: percentOf(correct, answered) };
}
