// The updates feed and the administration page in the real application, against the
// backend and sign-in stand-ins: a student reads the feed the backend holds, including
// bad answers and odd items; an administrator writes, and the student reads what was written.
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { APP_ORIGIN, clickText, makeDataHome, sleep, startApp, waitForText, waitUntil, type RunningApp } from "./app";
import { appsPerSuite } from "./lifecycle";
import { openFromSidebar, pathname, skipOnboarding } from "./pages";
import { signIn } from "./signin";
import { standin } from "./standins";
import type { ElementRef } from "./webdriver";

interface SeenRequest {
  method: string;
  path: string;
  headers: string[];
  body: string;
}

interface FeedCard {
  title: string;
  date: string;
  text: string;
}

const MARKUP = "<img src=x onerror=alert(1)>";
const profile = readFileSync(resolve(import.meta.dirname, "../../config/test.env"), "utf8");
const BACKEND_URL = /^VITE_BACKEND_URL=(.*)$/m.exec(profile)![1];
const VIDEO_CHANNEL_URL = /^VITE_CENTRE_VIDEO_CHANNEL_URL=(.*)$/m.exec(profile)![1];

const reset = (seed: string) => standin("backend", "POST", "/__standin/reset", { seed });
const requests = () => standin<SeenRequest[]>("backend", "GET", "/__standin/requests");
const headerNames = (request: SeenRequest) =>
  request.headers.filter((_, i) => i % 2 === 0).map((name) => name.toLowerCase());
const header = (request: SeenRequest, name: string) =>
  request.headers[request.headers.findIndex((h, i) => i % 2 === 0 && h.toLowerCase() === name) + 1];

// A data directory whose desktop settings send https links to a recorder instead of a
// browser, so the host's hand-off of a new-window link can be seen from here.
function dataHomeWithLinkRecorder(): { dataHome: string; configHome: string; opened: string } {
  const dataHome = makeDataHome();
  const configHome = join(dataHome, "config");
  const opened = join(dataHome, "opened-links");
  const recorder = join(dataHome, "record-link");
  mkdirSync(join(dataHome, "applications"), { recursive: true });
  mkdirSync(configHome);
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(recorder, 0o755);
  writeFileSync(
    join(dataHome, "applications", "terrix-e2e-links.desktop"),
    `[Desktop Entry]\nType=Application\nName=Link recorder\nExec=${recorder} %u\nMimeType=x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(configHome, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=terrix-e2e-links.desktop\n",
  );
  return { dataHome, configHome, opened };
}

// Leaves the updates page and comes back, so it loads both lists again. The router
// renders a navigation in a transition: the address changes before the old page goes,
// so the settings page must be on screen before the way back.
async function openFeed(app: RunningApp): Promise<void> {
  await openFromSidebar(app, "Settings", "/settings");
  await waitUntil(
    () => app.session.execute<boolean>(`return document.querySelector("main h1")?.textContent === "Settings";`),
    15000,
    "the settings page",
  );
  await openFromSidebar(app, "Updates", "/updates");
  await waitUntil(
    () =>
      app.session.execute<boolean>(
        `return document.querySelector("main h1")?.textContent === "Updates & Social"
           && !document.querySelector("main [aria-busy=true]")
           && !!document.querySelector("main [role=tablist], main [role=alert]");`,
      ),
    15000,
    "the loaded updates page",
  );
}

async function showTab(app: RunningApp, name: string): Promise<void> {
  await clickText(app.session, name, "main [role=tab]");
  await waitUntil(
    () =>
      app.session.execute<boolean>(
        `return document.querySelector("main [role=tab][data-state=active]")?.textContent === arguments[0];`,
        [name],
      ),
    15000,
    `the tab "${name}"`,
  );
}

function readCards(app: RunningApp): Promise<FeedCard[]> {
  return app.session.execute<FeedCard[]>(
    `return [...document.querySelectorAll("main [data-feed-item]")].map((card) => ({
       title: card.querySelector("h3")?.textContent ?? "",
       date: card.querySelector("h3 + p")?.textContent ?? "",
       text: card.querySelector("p.whitespace-pre-wrap")?.textContent ?? "",
     }));`,
  );
}

async function feedTab(app: RunningApp, name: "Updates" | "Posts"): Promise<FeedCard[]> {
  await showTab(app, name);
  return readCards(app);
}

// The computed white-space of a card's text and the number of lines it is drawn on.
function drawnLines(app: RunningApp, text: string): Promise<{ whiteSpace: string; lines: number }> {
  return app.session.execute(
    `const body = [...document.querySelectorAll("main [data-feed-item] p.whitespace-pre-wrap")]
       .find((p) => p.textContent === arguments[0]);
     const range = document.createRange();
     range.selectNodeContents(body);
     const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
     return { whiteSpace: getComputedStyle(body).whiteSpace, lines: tops.size };`,
    [text],
  );
}

const SAMPLE_UPDATES: FeedCard[] = [
  { title: "Welcome", date: "March 12, 2025", text: "Welcome to Calvorin TERRIX!" },
  { title: "Homework", date: "March 9, 2025", text: "Ten flash sessions this week." },
  {
    title: "Timetable change",
    date: "March 6, 2025",
    text: "Saturday classes move to 10:00.\nSunday classes are unchanged.",
  },
  { title: "New level unlocked", date: "March 4, 2025", text: "Level 5 drills are now available." },
  { title: "Centre closed", date: "March 2, 2025", text: "The centre is closed on Friday." },
];
const SAMPLE_POSTS: FeedCard[] = [
  {
    title: "Practice tip: flash speed",
    date: "March 10, 2025",
    text: "Start slow, then raise the speed one step a week.",
  },
  { title: "Holiday timetable", date: "March 8, 2025", text: "The centre is closed on the 17th." },
  {
    title: "Competition results",
    date: "March 5, 2025",
    text: "Well done to everyone who took part.\n\nResults    are on the board.",
  },
  { title: "Welcome to the new term", date: "March 1, 2025", text: "Classes start on Monday. Bring your abacus." },
];

let student: RunningApp;
let admin: RunningApp | undefined;
const links = dataHomeWithLinkRecorder();

appsPerSuite(() => reset("empty"));
beforeAll(async () => {
  await reset("sample");
  student = await startApp({ dataHome: links.dataHome, env: { XDG_CONFIG_HOME: links.configHome } });
  await signIn(student, "demo.student", "terrix-demo");
  await skipOnboarding(student);
}, 120000);

describe("the updates feed", () => {
  it("shows the seeded notifications and posts in the backend's order, dated, with their line breaks", async () => {
    await reset("sample");
    await openFeed(student);
    expect(await feedTab(student, "Updates")).toEqual(SAMPLE_UPDATES);
    expect(await drawnLines(student, SAMPLE_UPDATES[2].text)).toEqual({ whiteSpace: "pre-wrap", lines: 2 });
    expect(await drawnLines(student, SAMPLE_UPDATES[0].text)).toEqual({ whiteSpace: "pre-wrap", lines: 1 });
    expect(await feedTab(student, "Posts")).toEqual(SAMPLE_POSTS);

    const lists = (await requests()).filter((r) => /^\/(posts|notifications)\b/.test(r.path));
    expect(lists.map((r) => `${r.method} ${r.path}`).sort()).toEqual([
      "GET /notifications?limit=30&offset=0",
      "GET /posts?limit=30&offset=0",
    ]);
    for (const request of lists) expect(headerNames(request)).not.toContain("authorization");
  });

  it("shows the first 30 of 35 items on each tab", async () => {
    await reset("many");
    await openFeed(student);
    const updates = await feedTab(student, "Updates");
    expect(updates.map((c) => c.title)).toEqual(Array.from({ length: 30 }, (_, i) => `Notification ${35 - i}`));
    const posts = await feedTab(student, "Posts");
    expect(posts.map((c) => c.title)).toEqual(Array.from({ length: 30 }, (_, i) => `Post ${35 - i}`));
  });

  it("keeps odd items on the page: missing, null and unreadable dates, and markup as characters", async () => {
    await reset("odd");
    await openFeed(student);
    expect(await feedTab(student, "Updates")).toEqual([
      { title: "<b>x</b>", date: "March 3, 2025", text: "<script>alert(1)</script>" },
    ]);
    expect(await feedTab(student, "Posts")).toEqual([
      { title: "<b>x</b>", date: "March 4, 2025", text: "<b>x</b> & <i>y</i>" },
      { title: "Bad date", date: "", text: "z" },
      { title: "Null publish date", date: "March 2, 2025", text: "y" },
      { title: "No publish date", date: "March 1, 2025", text: "x" },
    ]);
    expect(
      await student.session.execute<number>(
        "return document.querySelectorAll('main [data-feed-item] b, main [data-feed-item] i, main script').length;",
      ),
    ).toBe(0);
  });

  it.each([
    ["a 500", () => standin("backend", "POST", "/__standin/mode", { list: "posts", mode: "500" })],
    [
      "a 401",
      () =>
        standin("backend", "POST", "/__standin/script", {
          method: "GET",
          path: "/posts?limit=30&offset=0",
          status: 401,
          body: '{"detail":"Not authenticated"}',
        }),
    ],
  ])("counts the posts as none when their request gets %s, and keeps the notifications", async (_, answer) => {
    await reset("sample");
    await answer();
    await openFeed(student);
    expect(await student.session.execute<boolean>("return !!document.querySelector('main [role=alert]');")).toBe(false);
    expect(await feedTab(student, "Updates")).toEqual(SAMPLE_UPDATES);
    expect(await feedTab(student, "Posts")).toEqual([]);
    await waitForText(student.session, "No posts yet");
    // A refused public list is no reason to end the session.
    await sleep(1000);
    expect(await pathname(student)).toBe("/updates");
  });

  it.each([
    ["notifications", "null"],
    ["posts", "204"],
    ["posts", "empty"],
  ])("shows the error view when %s answers %s, and both lists after Try again", async (list, mode) => {
    await reset("sample");
    await standin("backend", "POST", "/__standin/mode", { list, mode });
    await openFeed(student);
    const alert = await student.session.execute<string>(
      "return document.querySelector('main [role=alert]')?.innerText ?? '';",
    );
    expect(
      alert
        .split("\n")
        .map((line) => line.trim())
        .filter(Boolean),
    ).toEqual(["Unable to load", `The backend sent no list of ${list}.`, `Backend: ${BACKEND_URL}`, "Try again"]);
    expect(await readCards(student)).toEqual([]);

    await standin("backend", "POST", "/__standin/mode", { list, mode: "normal" });
    await clickText(student.session, "Try again");
    await waitUntil(
      () => student.session.execute<boolean>("return !!document.querySelector('main [role=tablist]');"),
      15000,
      "the lists",
    );
    expect(await feedTab(student, "Updates")).toEqual(SAMPLE_UPDATES);
    expect(await feedTab(student, "Posts")).toEqual(SAMPLE_POSTS);
  });

  it("hands the video channel link to the system browser and stays on the updates page", async () => {
    await reset("sample");
    await openFeed(student);
    await student.session.click(await student.session.find("main a[target=_blank]"));
    const opened = () => {
      try {
        return readFileSync(links.opened, "utf8");
      } catch {
        return "";
      }
    };
    await waitUntil(async () => opened() !== "", 15000, "the link to be handed over");
    expect(opened()).toBe(`${VIDEO_CHANNEL_URL}\n`);
    expect(await student.session.url()).toBe(`${APP_ORIGIN}/updates`);
  });

  it("shows Access Denied to the student on /admin without asking the backend", async () => {
    await reset("sample");
    await student.session.navigate(`${APP_ORIGIN}/admin`);
    await waitForText(student.session, "Access Denied", 30000);
    await sleep(500);
    expect((await requests()).filter((r) => r.path.startsWith("/admin"))).toEqual([]);
    await openFromSidebar(student, "Updates", "/updates");
  });
});

// The administrator's page, one tab at a time.
const field = (placeholder: string) => admin!.session.find(`main [placeholder="${placeholder}"]`);
const valueOf = (element: ElementRef) => admin!.session.execute<string>("return arguments[0].value;", [element]);

const broadcastResult = () =>
  admin!.session.execute<{ text: string; className: string } | null>(
    `const s = document.querySelector("main [role=status]"); return s && { text: s.textContent, className: s.className };`,
  );

// The titles of a list's rows, or null while the list says it is loading.
function rowTitles(rowCss: string, loading: string): Promise<string[] | null> {
  return admin!.session.execute<string[] | null>(
    `const [rowCss, loading] = arguments;
     if ([...document.querySelectorAll("main p")].some((p) => p.textContent === loading)) return null;
     return [...document.querySelectorAll(rowCss)].map((li) => li.querySelector("span, p").textContent);`,
    [rowCss, loading],
  );
}
const manageTitles = () => rowTitles("main li[data-manage-kind]", "Loading...");
const draftTitles = () => rowTitles("main li[data-draft]", "Loading drafts...");

// The button of the list row (css) whose title is title: by its text, or by its aria-label.
async function rowButton(css: string, title: string, button: string): Promise<ElementRef> {
  const found = await waitUntil(
    () =>
      admin!.session.execute<ElementRef | null>(
        `const [css, title, button] = arguments;
       const row = [...document.querySelectorAll(css)].find((li) => li.querySelector("span, p").textContent === title);
       return [...(row?.querySelectorAll("button") ?? [])].find((b) =>
         b.innerText.trim() === button || b.getAttribute("aria-label") === button) ?? null;`,
        [css, title, button],
      ),
    15000,
    `"${button}" of "${title}"`,
  );
  return found!;
}

async function publicPostId(title: string): Promise<string> {
  const posts = await standin<{ id: string; title: string }[]>("backend", "GET", "/posts?limit=100");
  return posts.find((p) => p.title === title)!.id;
}

describe("administration reaching the feed", () => {
  beforeAll(async () => {
    await reset("sample");
    admin = await startApp();
    await signIn(admin, "demo.admin", "terrix-admin", "424242");
    await skipOnboarding(admin);
    await openFromSidebar(admin, "Admin", "/admin");
    await waitForText(admin.session, "Broadcast Notification");
  }, 120000);

  it("broadcasts a two-line notice, publishes a post holding markup and saves a draft", async () => {
    const title = await field("Important Update");
    const message = await field("Write your push notification...");
    await admin!.session.type(title, "E2E notice");
    // A new line is typed as the Enter key.
    await admin!.session.type(message, "First line\uE007Second line");
    expect(await valueOf(message)).toBe("First line\nSecond line");
    await clickText(admin!.session, "Send Notification", "main button");
    const status = await waitUntil(() => broadcastResult(), 15000, "the broadcast result");
    expect(status!.text).toBe("Notification sent!");
    expect(status!.className).toContain("text-emerald-600");
    expect([await valueOf(title), await valueOf(message)]).toEqual(["", ""]);

    await showTab(admin!, "Create Post");
    for (const [postTitle, content, choice, button] of [
      ["E2E post", MARKUP, null, "Publish Post"],
      ["E2E draft", "Not for students yet.", "Save as Draft", "Save Draft"],
    ] as const) {
      const titleField = await field("Enter post title");
      const contentField = await field("Draft content...");
      await admin!.session.type(titleField, postTitle);
      await admin!.session.type(contentField, content);
      if (choice) await clickText(admin!.session, choice, "main button");
      await clickText(admin!.session, button, "main button");
      await waitUntil(
        async () => (await valueOf(titleField)) === "" && (await valueOf(contentField)) === "",
        15000,
        "the emptied form",
      );
    }

    const writes = (await requests()).filter((r) => r.method === "POST" && r.path.startsWith("/admin/"));
    expect(writes.map((r) => [r.path, JSON.parse(r.body)])).toEqual([
      ["/admin/notifications", { title: "E2E notice", body: "First line\nSecond line" }],
      ["/admin/posts", { title: "E2E post", content: MARKUP, status: "Published" }],
      ["/admin/posts", { title: "E2E draft", content: "Not for students yet.", status: "Draft" }],
    ]);
    for (const write of writes) expect(header(write, "authorization")).toMatch(/^Bearer \S+$/);

    await showTab(admin!, "Manage");
    const managed = await waitUntil(
      async () => ((await manageTitles())?.length ? manageTitles() : null),
      15000,
      "the manage list",
    );
    expect(managed!.slice(0, 3)).toEqual(["E2E draft", "E2E post", "E2E notice"]);
    expect(managed).toHaveLength(6 + 5 + 3);

    await showTab(admin!, "Drafts");
    const drafts = await waitUntil(
      async () => ((await draftTitles())?.length ? draftTitles() : null),
      15000,
      "the drafts",
    );
    expect(drafts).toEqual(["E2E draft", "Draft: summer camp", "Draft: parents' evening"]);
  });

  it("shows the student the notice on two lines and the post's markup as characters, but not the draft", async () => {
    await openFeed(student);
    const updates = await feedTab(student, "Updates");
    expect(updates).toHaveLength(SAMPLE_UPDATES.length + 1);
    expect(updates[0]).toMatchObject({ title: "E2E notice", text: "First line\nSecond line" });
    expect(updates[0].date).not.toBe("");
    expect(await drawnLines(student, "First line\nSecond line")).toEqual({ whiteSpace: "pre-wrap", lines: 2 });

    const posts = await feedTab(student, "Posts");
    expect(posts.map((p) => p.title)).toEqual(["E2E post", ...SAMPLE_POSTS.map((p) => p.title)]);
    expect(posts[0].text).toBe(MARKUP);
    expect(
      await student.session.execute<number>(
        "return document.querySelectorAll('main [data-feed-item] img, img[src=x]').length;",
      ),
    ).toBe(0);
  });

  it("publishes the draft from Drafts, which then leaves the drafts and reaches the student's posts", async () => {
    await admin!.session.click(await rowButton("main li[data-draft]", "E2E draft", "Publish"));
    const drafts = await waitUntil(
      async () => {
        const titles = await draftTitles();
        return titles && !titles.includes("E2E draft") ? titles : null;
      },
      15000,
      "the drafts without E2E draft",
    );
    expect(drafts).toEqual(["Draft: summer camp", "Draft: parents' evening"]);

    const id = await publicPostId("E2E draft");
    const patches = (await requests()).filter((r) => r.method === "PATCH");
    expect(patches.map((r) => [r.path, JSON.parse(r.body)])).toEqual([
      [`/admin/posts/${id}`, { title: "E2E draft", content: "Not for students yet.", status: "Published" }],
    ]);

    await openFeed(student);
    const posts = await feedTab(student, "Posts");
    expect(posts.slice(0, 2).map((p) => p.title)).toEqual(["E2E draft", "E2E post"]);
  });

  it("edits a post's title and deletes a notification from Manage with one request each, asking nothing", async () => {
    const before = (await requests()).length;
    await showTab(admin!, "Manage");
    await admin!.session.click(await rowButton("main li[data-manage-kind=post]", "E2E post", "Edit"));
    const editorTitle = await waitUntil(
      () => admin!.session.find("main section[aria-label='Edit Post'] input[aria-label=Title]"),
      15000,
      "the editor",
    );
    expect(await valueOf(editorTitle)).toBe("E2E post");
    await admin!.session.type(editorTitle, ", edited");
    await clickText(admin!.session, "Save", "main section[aria-label='Edit Post'] button");
    await waitUntil(async () => (await manageTitles())?.includes("E2E post, edited"), 15000, "the edited row");
    expect(await admin!.session.execute<boolean>("return !!document.querySelector('main section[aria-label]');")).toBe(
      false,
    );

    await admin!.session.click(await rowButton("main li[data-manage-kind=update]", "Centre closed", "Delete"));
    const titles = await waitUntil(
      async () => {
        const now = await manageTitles();
        return now && !now.includes("Centre closed") ? now : null;
      },
      15000,
      "the row of the deleted notification to go",
    );
    expect(titles).not.toContain("E2E post");
    expect(titles).toHaveLength(6 + 5 + 3 - 1);

    const id = await publicPostId("E2E post, edited");
    const changes = (await requests()).slice(before).filter((r) => r.method === "PATCH" || r.method === "DELETE");
    expect(changes.map((r) => [r.method, r.path, r.body ? JSON.parse(r.body) : null])).toEqual([
      ["PATCH", `/admin/posts/${id}`, { title: "E2E post, edited", content: MARKUP, status: "Published" }],
      ["DELETE", "/admin/notifications/n-1", null],
    ]);

    await openFeed(student);
    expect((await feedTab(student, "Updates")).map((u) => u.title)).not.toContain("Centre closed");
    expect((await feedTab(student, "Posts")).map((p) => p.title)).toContain("E2E post, edited");
  });

  it("shows a refused broadcast in red with the backend's reason and keeps the form", async () => {
    await showTab(admin!, "Notifications");
    await standin("backend", "POST", "/__standin/script", {
      method: "POST",
      path: "/admin/notifications",
      status: 403,
      body: '{"detail":"Admin role required"}',
    });
    const title = await field("Important Update");
    const message = await field("Write your push notification...");
    await admin!.session.type(title, "Refused");
    await admin!.session.type(message, "Not sent");
    await clickText(admin!.session, "Send Notification", "main button");
    const status = await waitUntil(
      async () => ((await broadcastResult())?.text === "Notification sent!" ? null : broadcastResult()),
      15000,
      "the refusal",
    );
    expect(status).toMatchObject({ text: "Admin role required (403)" });
    expect(status!.className).toContain("text-red-600");
    expect([await valueOf(title), await valueOf(message)]).toEqual(["Refused", "Not sent"]);
  });
});
