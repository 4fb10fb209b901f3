// Safe readings of the backend's list answers for the updates and administration pages.
// The client passes answers on unchecked, and anything thrown while rendering replaces the
// whole window with the error screen, so every value here is checked before it is shown.

export type FeedItem = Record<string, unknown>;

/** The answer itself when it is a list; otherwise the fixed failure naming what was missing. */
export function requireList(answer: unknown, what: string): unknown[] {
  if (Array.isArray(answer)) return answer;
  throw new Error(`The backend sent no list of ${what}.`);
}

/** The entries of a list that are records; anything else cannot be shown. */
export function feedItems(list: unknown[]): FeedItem[] {
  return list.filter(
    (entry): entry is FeedItem => typeof entry === "object" && entry !== null && !Array.isArray(entry),
  );
}

/** A React key for an item: its id when it is a text or a number, else its position. */
export function itemKey(item: FeedItem, position: number): string {
  const { id } = item;
  return typeof id === "string" || typeof id === "number" ? `id:${id}` : `at:${position}`;
}

/** An item's id in a request path, as the backend sent it. */
export function itemId(item: FeedItem): string {
  return String(item.id);
}

/** A field as text: a string as it is, a finite number in decimals, "" for anything else. */
export function displayText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return "";
}

/** Milliseconds of a date-time text; NaN when it is missing or does not parse. */
function parseTime(value: unknown): number {
  return typeof value === "string" && value !== "" ? Date.parse(value) : NaN;
}

function formatDate(value: unknown, options?: Intl.DateTimeFormatOptions): string {
  const time = parseTime(value);
  return Number.isFinite(time) ? new Intl.DateTimeFormat(undefined, options).format(time) : "";
}

/** "March 5, 2025" in the user's locale; "" for a missing or unreadable date. */
export function formatLongDate(value: unknown): string {
  return formatDate(value, { year: "numeric", month: "long", day: "numeric" });
}

/** The locale's default short date ("3/5/2025"); "" for a missing or unreadable date. */
export function formatShortDate(value: unknown): string {
  return formatDate(value);
}

/** A post is dated by its publication, or by its creation while it has none. */
export function postDate(post: FeedItem): string {
  const { publishedAt, createdAt } = post;
  const published = publishedAt !== undefined && publishedAt !== null && publishedAt !== "";
  return formatLongDate(published ? publishedAt : createdAt);
}

/** A time to order by, newest first; an unreadable one sorts after every readable one. */
export function timeForSorting(value: unknown): number {
  const time = parseTime(value);
  return Number.isFinite(time) ? time : -Infinity;
}
