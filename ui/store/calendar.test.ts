// Local day keys, labels and day series in several zones, across daylight-saving changes.
import { describe, expect, it } from "vitest";
import { lastLocalDays, localDayKey, localDayLabel } from "./calendar";
import { inTimeZone } from "../test/timeZone";

const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];

describe("one instant", () => {
  it.each([
    ["UTC", "2025-12-31T23:30:00Z", "2025-12-31", "Wed 31"],
    ["Asia/Tokyo", "2025-12-31T23:30:00Z", "2026-01-01", "Thu 1"],
    ["America/New_York", "2025-03-09T04:30:00Z", "2025-03-08", "Sat 8"],
  ])("%s at %s is %s, %s", (zone, instant, day, label) =>
    inTimeZone(zone, () => {
      const date = new Date(instant);
      expect(localDayKey(date)).toBe(day);
      expect(localDayLabel(date)).toBe(label);
    }),
  );

  it("America/St_Johns: the last and the first millisecond of a local day are different days", () =>
    inTimeZone("America/St_Johns", () => {
      const endOfDay = new Date(2025, 6, 14, 23, 59, 59, 999);
      const midnight = new Date(endOfDay.getTime() + 1);
      expect(localDayKey(endOfDay)).toBe("2025-07-14");
      expect(localDayKey(midnight)).toBe("2025-07-15");
    }));
});

describe("series of 30 days", () => {
  // Independent check: the date's day and label as the proleptic calendar names them.
  const calendarLabel = (day: string) => {
    const [y, m, d] = day.split("-").map(Number);
    return `${WEEKDAYS[new Date(Date.UTC(y, m - 1, d)).getUTCDay()]} ${d}`;
  };
  const consecutive = (days: string[]) =>
    days.every(
      (day, i) => i === 0 || Date.parse(`${day}T00:00:00Z`) - Date.parse(`${days[i - 1]}T00:00:00Z`) === 86_400_000,
    );

  it.each([
    ["America/New_York", [2025, 2, 20, 23, 30], "2025-02-19", "2025-03-20"],
    ["Europe/Berlin", [2025, 3, 5, 0, 10], "2025-03-07", "2025-04-05"],
    ["Asia/Tokyo", [2025, 0, 1, 8, 0], "2024-12-03", "2025-01-01"],
    ["America/New_York", [2025, 10, 27, 23, 30], "2025-10-29", "2025-11-27"],
  ])("%s ending %j: consecutive local dates whose labels agree", (zone, [y, mo, d, h, mi], first, last) =>
    inTimeZone(zone, () => {
      const now = new Date(y, mo, d, h, mi).getTime();
      const dates = lastLocalDays(30, now);
      const days = dates.map(localDayKey);
      expect(days[0]).toBe(first);
      expect(days[29]).toBe(last);
      expect(new Set(days).size).toBe(30);
      expect(consecutive(days)).toBe(true);
      expect(dates.map(localDayLabel)).toEqual(days.map(calendarLabel));
      expect(dates.every((date) => date.getHours() === 0 && date.getMinutes() === 0)).toBe(true);
    }),
  );
});
