// The administration page over the real backend client, with the backend behind a replaced
// `invoke` and the sign-in SDK's `useAuth` replaced by a role and a token getter.
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUnauthorizedHandler } from "../../api";
import { invoke } from "../../host/invoke";
import { runInTimeZone } from "../../test/timeZone";
import { FakeBackend } from "../testing/fakeBackend";
import { AdminPage } from "./AdminPage";

vi.mock("../../host/invoke", () => ({ invoke: vi.fn() }));
const auth = vi.hoisted(() => ({
  orgRole: undefined as string | undefined,
  getToken: null as unknown as () => Promise<string | null>,
}));
vi.mock("@clerk/react", () => ({ useAuth: () => ({ orgRole: auth.orgRole, getToken: auth.getToken }) }));

runInTimeZone("UTC");

const ADMIN_POSTS = "/admin/posts";
const ADMIN_NOTIFICATIONS = "/admin/notifications";
const DRAFTS = "/admin/posts?status=Draft";

const post = (id: string, updatedAt: string, fields: Record<string, unknown> = {}) => ({
  id,
  title: `Post ${id}`,
  content: `Content ${id}`,
  status: "Published",
  createdAt: "2025-03-01T08:00:00Z",
  updatedAt,
  ...fields,
});
const notification = (id: number, updatedAt: string) => ({
  id,
  title: `Notice ${id}`,
  body: `Body ${id}`,
  createdAt: updatedAt,
  updatedAt,
});

let backend: FakeBackend;
const user = () => userEvent.setup();

function Location() {
  return <p data-testid="location">{useLocation().pathname}</p>;
}

function renderAdmin() {
  return render(
    <MemoryRouter initialEntries={["/admin"]}>
      <Routes>
        <Route path="/admin" element={<AdminPage />} />
        <Route path="*" element={null} />
      </Routes>
      <Location />
    </MemoryRouter>,
  );
}

const tab = (name: string) => user().click(screen.getByRole("tab", { name }));
const rows = () => [...document.querySelectorAll("li[data-manage-kind]")] as HTMLElement[];
const draftBoxes = () => [...document.querySelectorAll("li[data-draft]")] as HTMLElement[];
const sendButton = () => screen.getByRole("button", { name: /Send Notification|Sending\.\.\./ });

beforeEach(() => {
  auth.orgRole = "org:admin";
  auth.getToken = vi.fn(async () => "admin-token");
  backend = new FakeBackend(vi.mocked(invoke));
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.mocked(invoke).mockReset();
});

describe("AdminPage access", () => {
  it.each([["org:member"], [undefined], ["ORG:ADMIN"]])("denies %j and sends nothing", async (role) => {
    auth.orgRole = role;
    renderAdmin();
    expect(screen.getByText("Access Denied")).toBeInTheDocument();
    expect(screen.getByText("You need an admin role to access this area")).toBeInTheDocument();
    expect(invoke).not.toHaveBeenCalled();
    await user().click(screen.getByRole("button", { name: "Back to Settings" }));
    expect(screen.getByTestId("location")).toHaveTextContent("/settings");
  });

  it("starts on the broadcast form and loads nothing", () => {
    renderAdmin();
    expect(screen.getByRole("tab", { name: "Notifications" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual([
      "Notifications",
      "Create Post",
      "Manage",
      "Drafts",
    ]);
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe("AdminPage broadcast", () => {
  it("keeps the buttons disabled for titles of blanks only", async () => {
    renderAdmin();
    await user().type(screen.getByPlaceholderText("Important Update"), "   ");
    await user().type(screen.getByPlaceholderText("Write your push notification..."), "message");
    expect(sendButton()).toBeDisabled();
    await tab("Create Post");
    await user().type(screen.getByPlaceholderText("Enter post title"), "   ");
    await user().type(screen.getByPlaceholderText("Draft content..."), "content");
    expect(screen.getByRole("button", { name: "Publish Post" })).toBeDisabled();
    expect(invoke).not.toHaveBeenCalled();
  });

  it("sends the text exactly as typed, then empties the form and reports in emerald", async () => {
    backend.answer("POST", ADMIN_NOTIFICATIONS, { status: 201, json: notification(1, "2025-03-05T09:30:00Z") });
    renderAdmin();
    await user().type(screen.getByPlaceholderText("Important Update"), " a ");
    await user().type(screen.getByPlaceholderText("Write your push notification..."), "b");
    await user().click(sendButton());
    const result = await screen.findByRole("status");
    expect(result).toHaveTextContent("Notification sent!");
    expect(result).toHaveClass("text-emerald-600");
    const [sent] = backend.sent("POST", ADMIN_NOTIFICATIONS);
    expect(sent.body).toEqual({ title: " a ", body: "b" });
    expect(sent.headers.Authorization).toBe("Bearer admin-token");
    expect(screen.getByPlaceholderText("Important Update")).toHaveValue("");
    expect(screen.getByPlaceholderText("Write your push notification...")).toHaveValue("");
  });

  it.each([
    [
      "the backend refuses",
      () => backend.answer("POST", ADMIN_NOTIFICATIONS, { status: 403, json: { detail: "Admin role required" } }),
      "Admin role required (403)",
    ],
    [
      "the backend's text holds the word sent",
      () => backend.answer("POST", ADMIN_NOTIFICATIONS, { status: 500, json: { detail: "Notification not sent" } }),
      "Notification not sent (500)",
    ],
    [
      "the token getter fails with a plain text",
      () => (auth.getToken = vi.fn(() => Promise.reject("no session"))),
      "Failed to send",
    ],
  ])("when %s: the failure in red, the form kept", async (_name, arrange, text) => {
    arrange();
    renderAdmin();
    await user().type(screen.getByPlaceholderText("Important Update"), "Title");
    await user().type(screen.getByPlaceholderText("Write your push notification..."), "Message");
    await user().click(sendButton());
    const result = await screen.findByRole("status");
    expect(result).toHaveTextContent(text);
    expect(result).toHaveClass("text-red-600");
    expect(screen.getByPlaceholderText("Important Update")).toHaveValue("Title");
  });
});

describe("AdminPage compose", () => {
  it("saves a draft, then empties the form and returns to Published; a failure keeps the input", async () => {
    backend.answer("POST", ADMIN_POSTS, { status: 201, json: post("p1", "2025-03-05T09:30:00Z") });
    renderAdmin();
    await tab("Create Post");
    await user().type(screen.getByPlaceholderText("Enter post title"), "Title");
    await user().type(screen.getByPlaceholderText("Draft content..."), "Line 1\nLine 2");
    await user().click(screen.getByRole("button", { name: "Save as Draft" }));
    await user().click(screen.getByRole("button", { name: "Save Draft" }));
    await waitFor(() => expect(screen.getByPlaceholderText("Enter post title")).toHaveValue(""));
    expect(backend.sent("POST", ADMIN_POSTS)[0].body).toEqual({
      title: "Title",
      content: "Line 1\nLine 2",
      status: "Draft",
    });
    expect(screen.getByRole("button", { name: "Publish" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: "Publish Post" })).toBeInTheDocument();

    backend.answer("POST", ADMIN_POSTS, { status: 500, json: { detail: "boom" } });
    await user().type(screen.getByPlaceholderText("Enter post title"), "Again");
    await user().type(screen.getByPlaceholderText("Draft content..."), "Text");
    await user().click(screen.getByRole("button", { name: "Publish Post" }));
    await waitFor(() => expect(backend.sent("POST", ADMIN_POSTS)).toHaveLength(2));
    await waitFor(() => expect(screen.getByRole("button", { name: "Publish Post" })).toBeEnabled());
    expect(screen.getByPlaceholderText("Enter post title")).toHaveValue("Again");
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByText(/boom/)).toBeNull();
  });
});

describe("AdminPage manage", () => {
  beforeEach(() => {
    backend
      .answer("GET", ADMIN_POSTS, {
        json: [
          post("p1", "2025-03-05T02:00:00Z"),
          post("p2", "2025-03-05T01:00:00Z", { status: "Draft" }),
          post("p3", "garbage"),
        ],
      })
      .answer("GET", ADMIN_NOTIFICATIONS, {
        json: [notification(1, "2025-03-05T02:00:00Z"), notification(2, "2025-03-05T03:00:00Z")],
      });
  });

  it("loads both lists once per change to the tab and merges them newest first", async () => {
    renderAdmin();
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(5));
    expect(backend.sent("GET", ADMIN_POSTS)).toHaveLength(1);
    expect(backend.sent("GET", ADMIN_NOTIFICATIONS)).toHaveLength(1);
    expect(rows().map((row) => row.querySelector("span")!.textContent)).toEqual([
      "Notice 2",
      "Post p1",
      "Notice 1",
      "Post p2",
      "Post p3",
    ]);
    expect(rows()[1]).toHaveTextContent("Post p1PostPublishedContent p1Updated 3/5/2025");
    expect(rows()[0]).toHaveTextContent("Notice 2UpdateBody 2Updated 3/5/2025");
    expect(within(rows()[3]).getByText("Draft")).toHaveClass("bg-amber-100");
    expect(rows()[4]).not.toHaveTextContent("Updated");
  });

  it("lists the posts when the notifications fail, with nothing left loading", async () => {
    backend.answer("GET", ADMIN_NOTIFICATIONS, { status: 500, json: { detail: "boom" } });
    renderAdmin();
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(3));
    expect(screen.queryByText("Loading...")).toBeNull();
    expect(screen.queryByText(/boom/)).toBeNull();
  });

  it("deletes a post by its plain id and reloads; a failed delete reloads nothing", async () => {
    backend.answer("GET", ADMIN_POSTS, { json: [post("p-12", "2025-03-05T02:00:00Z")] });
    backend.answer("DELETE", "/admin/posts/p-12", { status: 204 });
    backend.answer("DELETE", "/admin/notifications/1", { status: 500, json: { detail: "boom" } });
    renderAdmin();
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(3));
    const postRow = rows().find((row) => row.dataset.manageKind === "post")!;
    await user().click(within(postRow).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(backend.sent("GET", ADMIN_POSTS)).toHaveLength(2));
    expect(backend.sent("DELETE", "/admin/posts/p-12")).toHaveLength(1);

    await waitFor(() => expect(screen.queryByText("Loading...")).toBeNull());
    const noticeRow = rows().find((row) => row.textContent?.startsWith("Notice 1"))!;
    await user().click(within(noticeRow).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(backend.sent("DELETE", "/admin/notifications/1")).toHaveLength(1));
    expect(backend.sent("GET", ADMIN_POSTS)).toHaveLength(2);
  });

  it("saves an edited notification by sending nothing but the reload", async () => {
    renderAdmin();
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(5));
    await user().click(within(rows()[0]).getByRole("button", { name: "Edit" }));
    const editor = screen.getByRole("region", { name: "Edit Update" });
    expect(within(editor).getByPlaceholderText("Title")).toHaveValue("Notice 2");
    expect(within(editor).queryByRole("group", { name: "Status" })).toBeNull();
    await user().type(within(editor).getByPlaceholderText("Title"), " changed");
    const before = backend.requests.length;
    await user().click(within(editor).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(backend.requests).toHaveLength(before + 2));
    expect(
      backend.requests
        .slice(before)
        .map((r) => `${r.method} ${r.path}`)
        .sort(),
    ).toEqual([`GET ${ADMIN_NOTIFICATIONS}`, `GET ${ADMIN_POSTS}`]);
    expect(screen.queryByRole("region", { name: "Edit Update" })).toBeNull();
    await waitFor(() => expect(rows()[0]).toHaveTextContent("Notice 2Update"));
  });

  it("sends an edited post even with an empty title, and stays open when that fails", async () => {
    backend.answer("PATCH", "/admin/posts/p2", { status: 500, json: { detail: "boom" } });
    renderAdmin();
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(5));
    await user().click(within(rows()[3]).getByRole("button", { name: "Edit" }));
    const editor = screen.getByRole("region", { name: "Edit Post" });
    expect(within(editor).getByRole("button", { name: "Draft" })).toHaveAttribute("aria-pressed", "true");
    await user().clear(within(editor).getByPlaceholderText("Title"));
    await user().click(within(editor).getByRole("button", { name: "Published" }));
    await user().click(within(editor).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(backend.sent("PATCH", "/admin/posts/p2")).toHaveLength(1));
    expect(backend.sent("PATCH", "/admin/posts/p2")[0].body).toEqual({
      title: "",
      content: "Content p2",
      status: "Published",
    });
    await waitFor(() => expect(within(editor).getByRole("button", { name: "Save" })).toBeEnabled());
    expect(screen.getByRole("region", { name: "Edit Post" })).toBeInTheDocument();
    expect(within(editor).getByPlaceholderText("Title")).toHaveValue("");
    expect(backend.sent("GET", ADMIN_POSTS)).toHaveLength(1);
  });

  it("keeps the editor and the broadcast text across tab changes", async () => {
    renderAdmin();
    await user().type(screen.getByPlaceholderText("Important Update"), "Kept title");
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(5));
    await user().click(within(rows()[1]).getByRole("button", { name: "Edit" }));
    await user().type(
      within(screen.getByRole("region", { name: "Edit Post" })).getByRole("textbox", { name: "Text" }),
      " more",
    );
    await tab("Notifications");
    expect(screen.getByPlaceholderText("Important Update")).toHaveValue("Kept title");
    await tab("Drafts");
    await tab("Manage");
    expect(
      within(screen.getByRole("region", { name: "Edit Post" })).getByRole("textbox", { name: "Text" }),
    ).toHaveValue("Content p1 more");
  });

  it("calls the session guard's handler once on a 401", async () => {
    const signOut = vi.fn();
    setUnauthorizedHandler(signOut);
    backend.answer("GET", ADMIN_POSTS, { status: 401, json: { detail: "Unauthorized" } });
    renderAdmin();
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(2));
    expect(signOut).toHaveBeenCalledTimes(1);
  });

  it("still asks, without a token, when the getter yields none", async () => {
    auth.getToken = vi.fn(async () => null);
    backend.answer("GET", DRAFTS, { json: [] });
    renderAdmin();
    await tab("Drafts");
    await waitFor(() => expect(screen.getByText("No drafts")).toBeInTheDocument());
    const warnings = vi.mocked(console.warn).mock.calls.map(([line]) => line);
    expect(warnings).toEqual(["[Admin] getToken() returned null!", "[API] No auth token available"]);
    expect(backend.requests).toHaveLength(1);
    expect(Object.keys(backend.requests[0].headers)).not.toContain("Authorization");
  });
});

describe("AdminPage drafts", () => {
  const draft = (id: string) =>
    post(id, "2025-03-05T09:30:00Z", { status: "Draft", createdAt: "2025-03-05T09:30:00Z", publishedAt: null });

  it("keeps the drafts shown before under a failed load and loads again on Try again", async () => {
    backend.answer("GET", DRAFTS, { json: [draft("d1")] });
    renderAdmin();
    await tab("Drafts");
    await waitFor(() => expect(draftBoxes()).toHaveLength(1));
    expect(draftBoxes()[0]).toHaveTextContent("Post d1Content d13/5/2025");

    backend.answer("GET", DRAFTS, { status: 500, json: { detail: "Database down" } });
    await user().click(screen.getByRole("button", { name: "Refresh" }));
    const box = await screen.findByRole("alert");
    expect(box).toHaveTextContent("Database down (500)");
    expect(draftBoxes()).toHaveLength(1);

    backend.answer("GET", DRAFTS, { json: {} });
    await user().click(within(box).getByRole("button", { name: "Try again" }));
    await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent("The backend sent no list of drafts."));
    expect(backend.sent("GET", DRAFTS)).toHaveLength(3);
  });

  it("opens a draft in the editor on the manage tab, loading that list once", async () => {
    backend
      .answer("GET", DRAFTS, { json: [draft("d1")] })
      .answer("GET", ADMIN_POSTS, { json: [] })
      .answer("GET", ADMIN_NOTIFICATIONS, { json: [] });
    renderAdmin();
    await tab("Drafts");
    await waitFor(() => expect(draftBoxes()).toHaveLength(1));
    await user().click(within(draftBoxes()[0]).getByRole("button", { name: "Edit" }));
    expect(screen.getByRole("tab", { name: "Manage" })).toHaveAttribute("aria-selected", "true");
    const editor = screen.getByRole("region", { name: "Edit Post" });
    expect(within(editor).getByPlaceholderText("Title")).toHaveValue("Post d1");
    expect(within(editor).getByRole("button", { name: "Draft" })).toHaveAttribute("aria-pressed", "true");
    await waitFor(() => expect(screen.getByText("No content yet")).toBeInTheDocument());
    expect(backend.sent("GET", ADMIN_POSTS)).toHaveLength(1);
  });

  it("publishes a draft with its own texts; while that runs every write waits", async () => {
    let release!: () => void;
    backend
      .answer("GET", DRAFTS, { json: [draft("d1"), draft("d2")] })
      .answer("GET", ADMIN_POSTS, { json: [post("p1", "2025-03-05T02:00:00Z")] })
      .answer("GET", ADMIN_NOTIFICATIONS, { json: [] })
      .answer("PATCH", "/admin/posts/d2", { json: {}, after: new Promise<void>((resolve) => (release = resolve)) });
    renderAdmin();
    await user().type(screen.getByPlaceholderText("Important Update"), "T");
    await user().type(screen.getByPlaceholderText("Write your push notification..."), "M");
    await tab("Create Post");
    await user().type(screen.getByPlaceholderText("Enter post title"), "T");
    await user().type(screen.getByPlaceholderText("Draft content..."), "C");
    await tab("Manage");
    await waitFor(() => expect(rows()).toHaveLength(1));
    await user().click(within(rows()[0]).getByRole("button", { name: "Edit" }));
    await tab("Drafts");
    await waitFor(() => expect(draftBoxes()).toHaveLength(2));

    await user().click(within(draftBoxes()[1]).getByRole("button", { name: "Publish" }));
    expect(backend.sent("PATCH", "/admin/posts/d2")[0].body).toEqual({
      title: "Post d2",
      content: "Content d2",
      status: "Published",
    });
    for (const box of draftBoxes()) {
      expect(within(box).getByRole("button", { name: "Publish" })).toBeDisabled();
      expect(within(box).getByRole("button", { name: "Delete" })).toBeEnabled();
      expect(within(box).getByRole("button", { name: "Edit" })).toBeEnabled();
    }
    await tab("Manage");
    expect(screen.getByRole("button", { name: "Save" })).toBeDisabled();
    expect(within(rows()[0]).getByRole("button", { name: "Edit" })).toBeEnabled();
    expect(within(rows()[0]).getByRole("button", { name: "Delete" })).toBeEnabled();
    await tab("Notifications");
    expect(sendButton()).toBeDisabled();
    await tab("Create Post");
    expect(screen.getByRole("button", { name: "Saving..." })).toBeDisabled();

    const draftLoads = backend.sent("GET", DRAFTS).length;
    release();
    await waitFor(() => expect(backend.sent("GET", DRAFTS)).toHaveLength(draftLoads + 1));
    expect(screen.getByRole("button", { name: "Publish Post" })).toBeEnabled();
  });

  it("deletes a draft and reloads the drafts only after a success", async () => {
    backend
      .answer("GET", DRAFTS, { json: [draft("d1")] })
      .answer("DELETE", "/admin/posts/d1", { status: 500, json: { detail: "boom" } });
    renderAdmin();
    await tab("Drafts");
    await waitFor(() => expect(draftBoxes()).toHaveLength(1));
    await user().click(within(draftBoxes()[0]).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(backend.sent("DELETE", "/admin/posts/d1")).toHaveLength(1));
    expect(backend.sent("GET", DRAFTS)).toHaveLength(1);

    backend.answer("DELETE", "/admin/posts/d1", { status: 204 }).answer("GET", DRAFTS, { json: [] });
    await user().click(within(draftBoxes()[0]).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(screen.getByText("No drafts")).toBeInTheDocument());
    expect(backend.sent("GET", DRAFTS)).toHaveLength(2);
  });
});
