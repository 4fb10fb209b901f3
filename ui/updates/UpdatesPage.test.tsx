// The updates page over the real backend client, with the backend behind a replaced `invoke`.
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Link, MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { setUnauthorizedHandler } from "../api";
import { invoke } from "../host/invoke";
import { runInTimeZone } from "../test/timeZone";
import { FakeBackend, type FakeAnswer } from "./testing/fakeBackend";
import { UpdatesPage } from "./UpdatesPage";

vi.mock("../host/invoke", () => ({ invoke: vi.fn() }));
// The build setting as a deployment might write it, with a trailing slash.
vi.mock("../app/config", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../app/config")>()),
  BACKEND_URL: "https://backend.terrix.test/",
  CENTRE_VIDEO_CHANNEL_URL: "https://video.example.test/@centre",
}));

runInTimeZone("UTC");

const POSTS = "/posts?limit=30&offset=0";
const NOTIFICATIONS = "/notifications?limit=30&offset=0";

const notification = (id: number, fields: Record<string, unknown> = {}) => ({
  id,
  title: `Notice ${id}`,
  body: `Body ${id}`,
  createdAt: "2025-03-05T09:30:00Z",
  updatedAt: "2025-03-05T09:30:00Z",
  ...fields,
});
const post = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  title: `Post ${id}`,
  content: `Content ${id}`,
  status: "Published",
  createdAt: "2025-03-01T08:00:00Z",
  updatedAt: "2025-03-01T08:00:00Z",
  publishedAt: "2025-03-02T08:00:00Z",
  ...fields,
});

let backend: FakeBackend;
let logs: { log: MockInstance; warn: MockInstance; error: MockInstance };
const updatesLines = (spy: MockInstance) => spy.mock.calls.filter(([first]) => String(first).startsWith("[Updates]"));

function serve(posts: FakeAnswer, notifications: FakeAnswer) {
  backend.answer("GET", POSTS, posts).answer("GET", NOTIFICATIONS, notifications);
}

function renderPage() {
  return render(
    <MemoryRouter initialEntries={["/updates"]}>
      <Routes>
        <Route path="/updates" element={<UpdatesPage />} />
        <Route path="/elsewhere" element={<Link to="/updates">back</Link>} />
      </Routes>
      <Link to="/elsewhere">leave</Link>
    </MemoryRouter>,
  );
}

const cards = () => [...document.querySelectorAll("[data-feed-item]")] as HTMLElement[];
const cardTitles = () => cards().map((card) => card.querySelector("h3")!.textContent);
const loaded = () => waitFor(() => expect(document.querySelector('[aria-busy="true"]')).toBeNull());

beforeEach(() => {
  backend = new FakeBackend(vi.mocked(invoke));
  logs = {
    log: vi.spyOn(console, "log").mockImplementation(() => {}),
    warn: vi.spyOn(console, "warn").mockImplementation(() => {}),
    error: vi.spyOn(console, "error").mockImplementation(() => {}),
  };
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.mocked(invoke).mockReset();
});

describe("UpdatesPage lists", () => {
  it("shows the notifications, then the posts, without asking again, and the channel last", async () => {
    serve({ json: [post("p1"), post("p2", { publishedAt: null })] }, { json: [notification(1)] });
    renderPage();
    expect(document.querySelector('[aria-busy="true"]')!.children).toHaveLength(3);
    await loaded();

    expect(updatesLines(logs.log)).toEqual([
      ["[Updates] Loading from https://backend.terrix.test/"],
      ["[Updates] Got 2 posts, 1 notifications"],
    ]);
    expect(backend.requests.map((request) => request.path).sort()).toEqual([NOTIFICATIONS, POSTS]);
    for (const request of backend.requests) expect(Object.keys(request.headers)).not.toContain("Authorization");

    expect(cardTitles()).toEqual(["Notice 1"]);
    expect(cards()[0]).toHaveTextContent("March 5, 2025");
    await userEvent.click(screen.getByRole("tab", { name: "Posts" }));
    expect(cardTitles()).toEqual(["Post p1", "Post p2"]);
    expect(cards().map((card) => card.querySelector("p")?.textContent)).toEqual(["March 2, 2025", "March 1, 2025"]);
    expect(backend.requests).toHaveLength(2);

    const link = screen.getByRole("link", { name: /YouTube/ });
    expect(link).toHaveAttribute("href", "https://video.example.test/@centre");
    expect(link).toHaveAttribute("target", "_blank");
    expect(link).toHaveAttribute("rel", "noopener noreferrer");
    expect(link.compareDocumentPosition(cards()[1]) & Node.DOCUMENT_POSITION_PRECEDING).toBeTruthy();
  });

  it("counts an unreachable backend as two empty lists", async () => {
    serve({ fail: "connection refused" }, { fail: "connection refused" });
    renderPage();
    await loaded();
    expect(updatesLines(logs.warn).map(([line, failure]) => [line, (failure as Error).message])).toEqual(
      expect.arrayContaining([
        ["[Updates] posts fetch failed:", "Unable to reach backend: connection refused"],
        ["[Updates] notifications fetch failed:", "Unable to reach backend: connection refused"],
      ]),
    );
    expect(screen.getByText("No updates yet")).toBeInTheDocument();
    expect(screen.getByText("Announcements will appear here when available.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("tab", { name: "Posts" }));
    expect(screen.getByText("No posts yet")).toBeInTheDocument();
    expect(screen.getByText("Posts will appear here when available.")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("signs nobody out on a 401 to a public list", async () => {
    const signOut = vi.fn();
    setUnauthorizedHandler(signOut);
    serve({ status: 401, json: { detail: "Unauthorized" } }, { json: [notification(1)] });
    renderPage();
    await loaded();
    await userEvent.click(screen.getByRole("tab", { name: "Posts" }));
    expect(screen.getByText("No posts yet")).toBeInTheDocument();
    expect(signOut).not.toHaveBeenCalled();
  });

  it("shows every item of one answer, in the backend's order", async () => {
    const many = Array.from({ length: 35 }, (_, i) => notification(35 - i));
    serve({ json: [] }, { json: many });
    renderPage();
    await loaded();
    expect(cardTitles()).toEqual(many.map((item) => item.title));
  });

  it("asks again after the page was left and shown again", async () => {
    serve({ json: [] }, { json: [] });
    renderPage();
    await loaded();
    expect(backend.requests).toHaveLength(2);
    await userEvent.click(screen.getByRole("link", { name: "leave" }));
    await userEvent.click(screen.getByRole("link", { name: "back" }));
    await loaded();
    expect(backend.sent("GET", POSTS)).toHaveLength(2);
    expect(backend.sent("GET", NOTIFICATIONS)).toHaveLength(2);
  });
});

describe("UpdatesPage with answers that are no list", () => {
  it.each([
    ["204", { status: 204, text: "" }],
    ["an empty body", { text: "" }],
    ["null", { text: "null" }],
  ])("notifications answered with %s: the error view, then lists on Try again", async (_name, answer) => {
    serve({ json: [post("p1")] }, answer);
    renderPage();
    const view = await screen.findByRole("alert");
    expect(view).toHaveTextContent("Unable to load");
    expect(view).toHaveTextContent("The backend sent no list of notifications.");
    expect(within(view).getByText("https://backend.terrix.test/")).toBeInTheDocument();
    expect(view).toHaveTextContent("Backend: https://backend.terrix.test/");
    expect(updatesLines(logs.error)).toEqual([
      ["[Updates] load failed:", new Error("The backend sent no list of notifications.")],
    ]);

    backend.answer("GET", NOTIFICATIONS, { json: [notification(9)] });
    await userEvent.click(within(view).getByRole("button", { name: "Try again" }));
    await waitFor(() => expect(cardTitles()).toEqual(["Notice 9"]));
    expect(backend.sent("GET", POSTS)).toHaveLength(2);
    expect(backend.sent("GET", NOTIFICATIONS)).toHaveLength(2);
  });

  it.each([[{}], ["abc"], [5], [true]])(
    "posts answered with %j: the error view, not the error screen",
    async (json) => {
      serve({ json }, { json: [notification(1)] });
      renderPage();
      expect(await screen.findByRole("alert")).toHaveTextContent("The backend sent no list of posts.");
    },
  );
});

describe("UpdatesPage shows backend text as text", () => {
  it("keeps line breaks and blanks, and never reads markup", async () => {
    serve(
      { json: [post("x", { title: "<b>x</b>", content: "<img src=x onerror=alert(1)>" })] },
      { json: [notification(1, { body: "a\n\n  b" })] },
    );
    renderPage();
    await loaded();
    const body = cards()[0].querySelector("p.whitespace-pre-wrap")!;
    expect(body.firstChild!.nodeValue).toBe("a\n\n  b");

    await userEvent.click(screen.getByRole("tab", { name: "Posts" }));
    expect(cardTitles()).toEqual(["<b>x</b>"]);
    expect(screen.getByText("<img src=x onerror=alert(1)>")).toBeInTheDocument();
    expect(cards()[0].querySelector("b, img")).toBeNull();
  });

  it("leaves out entries that are no record, blanks fields that are no text, and dates it cannot read", async () => {
    serve(
      { json: [null, "x", post("p1", { title: { en: "x" }, publishedAt: "garbage" })] },
      { json: [notification(1, { createdAt: "garbage", body: 12 })] },
    );
    renderPage();
    await loaded();
    expect(cards()).toHaveLength(1);
    expect(cards()[0].querySelector("h3 + p")).toBeNull();
    expect(cards()[0]).toHaveTextContent(/^Notice 112$/);
    await userEvent.click(screen.getByRole("tab", { name: "Posts" }));
    expect(cards()).toHaveLength(1);
    expect(cardTitles()).toEqual([""]);
    expect(cards()[0].querySelector("h3 + p")).toBeNull();
    expect(updatesLines(logs.log)).toContainEqual(["[Updates] Got 3 posts, 1 notifications"]);
  });
});
