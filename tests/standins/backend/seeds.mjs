// Named starting states of the backend stand-in, with fixed dates so tests are stable.
//   sample: 4 published posts, 2 drafts, 5 notifications (make run)
//   empty:  nothing
//   many:   35 published posts and 35 notifications (paging with limit 30)
//   odd:    posts with a missing, a null and an unparsable publishedAt; markup in text
const day = (n, hour = 9) => new Date(Date.UTC(2025, 2, n, hour, 30)).toISOString();

function post(id, title, content, status, createdAt, publishedAt) {
  const item = { id, title, content, status, createdAt, updatedAt: publishedAt ?? createdAt };
  if (publishedAt !== undefined) item.publishedAt = publishedAt;
  return item;
}

const notification = (id, title, body, createdAt) => ({ id, title, body, createdAt, updatedAt: createdAt });

const seeds = {
  sample: () => ({
    posts: [
      post(
        "p-1",
        "Welcome to the new term",
        "Classes start on Monday. Bring your abacus.",
        "Published",
        day(1),
        day(1),
      ),
      post(
        "p-2",
        "Competition results",
        "Well done to everyone who took part.\n\nResults    are on the board.",
        "Published",
        day(3),
        day(5, 14),
      ),
      post("p-3", "Holiday timetable", "The centre is closed on the 17th.", "Published", day(8), day(8)),
      post(
        "p-4",
        "Practice tip: flash speed",
        "Start slow, then raise the speed one step a week.",
        "Published",
        day(10),
        day(10),
      ),
      post("p-5", "Draft: parents' evening", "Date to be confirmed.", "Draft", day(11)),
      post("p-6", "Draft: summer camp", "Details soon.", "Draft", day(12)),
    ],
    notifications: [
      notification("n-1", "Centre closed", "The centre is closed on Friday.", day(2)),
      notification("n-2", "New level unlocked", "Level 5 drills are now available.", day(4)),
      notification("n-3", "Timetable change", "Saturday classes move to 10:00.\nSunday classes are unchanged.", day(6)),
      notification("n-4", "Homework", "Ten flash sessions this week.", day(9)),
      notification("n-5", "Welcome", "Welcome to Calvorin TERRIX!", day(12)),
    ],
  }),
  empty: () => ({ posts: [], notifications: [] }),
  many: () => ({
    posts: Array.from({ length: 35 }, (_, i) =>
      post(
        `p-${i + 1}`,
        `Post ${i + 1}`,
        `Content ${i + 1}`,
        "Published",
        new Date(Date.UTC(2025, 0, 1 + i)).toISOString(),
        new Date(Date.UTC(2025, 0, 1 + i, 12)).toISOString(),
      ),
    ),
    notifications: Array.from({ length: 35 }, (_, i) =>
      notification(
        `n-${i + 1}`,
        `Notification ${i + 1}`,
        `Body ${i + 1}`,
        new Date(Date.UTC(2025, 0, 1 + i)).toISOString(),
      ),
    ),
  }),
  odd: () => ({
    posts: [
      { id: "p-1", title: "No publish date", content: "x", status: "Published", createdAt: day(1), updatedAt: day(1) },
      post("p-2", "Null publish date", "y", "Published", day(2), null),
      post("p-3", "Bad date", "z", "Published", "not a date", "yesterday"),
      post("p-4", "<b>x</b>", "<b>x</b> & <i>y</i>", "Published", day(4), day(4)),
    ],
    notifications: [notification("n-1", "<b>x</b>", "<script>alert(1)</script>", day(3))],
  }),
};

export const SEED_NAMES = Object.keys(seeds);

export function seed(name) {
  const make = seeds[name];
  if (!make) throw new Error(`unknown seed '${name}'`);
  return make();
}
