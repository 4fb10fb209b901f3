// The manage tab's one list: posts and notifications together, newest change first.
import { timeForSorting, type FeedItem } from "../feedValues";

export type ManageEntry = { kind: "post"; item: FeedItem } | { kind: "update"; item: FeedItem };

/**
 * Posts first, then notifications, stably sorted by `updatedAt`: equal times keep posts
 * ahead and each list in the backend's order, and entries without a readable time go last.
 */
export function mergeManageList(posts: FeedItem[], notifications: FeedItem[]): ManageEntry[] {
  const entries: ManageEntry[] = [
    ...posts.map((item) => ({ kind: "post" as const, item })),
    ...notifications.map((item) => ({ kind: "update" as const, item })),
  ];
  const times = new Map(entries.map((entry) => [entry, timeForSorting(entry.item.updatedAt)]));
  // Compare explicitly: -Infinity minus -Infinity is NaN, which engines order differently.
  return entries.sort((a, b) => {
    const ta = times.get(a)!;
    const tb = times.get(b)!;
    return ta === tb ? 0 : ta < tb ? 1 : -1;
  });
}
