import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BrowserRouter, MemoryRouter, Route, Routes, useLocation } from "react-router";
import { TooltipProvider } from "../../kit";
import { fakeClerk, resetFakeClerk } from "../testing/clerkFake";
import { AppLayout } from "./AppLayout";

vi.mock("@clerk/react", () => import("../testing/clerkFake"));

function Where() {
  return <p data-testid="where">{useLocation().pathname}</p>;
}

const pages = (
  <Route element={<AppLayout />}>
    <Route path="*" element={<Where />} />
  </Route>
);

function renderLayout(path = "/") {
  return render(
    <TooltipProvider>
      <MemoryRouter initialEntries={[path]}>
        <Routes>{pages}</Routes>
      </MemoryRouter>
    </TooltipProvider>,
  );
}

const nav = () => within(screen.getByRole("navigation"));
const where = () => screen.getByTestId("where").textContent;

beforeEach(() => {
  resetFakeClerk();
  fakeClerk.user = { firstName: "mary jane", emailAddresses: [{ emailAddress: "mj@terrix.test" }] };
});

afterEach(() => {
  vi.useRealTimers();
});

describe("AppLayout", () => {
  it("has the landmarks and the entries of a member in order", () => {
    renderLayout();
    expect(screen.getByRole("complementary")).toBeInTheDocument();
    expect(screen.getByRole("main")).toBeInTheDocument();
    expect(
      nav()
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Dashboard", "Listening", "Flash", "Progress", "Updates", "Settings"]);
    expect(screen.getByText("TERRIX")).toHaveClass("text-blue-400");
  });

  it("shows the Admin entry to an organisation administrator", () => {
    fakeClerk.orgRole = "org:admin";
    renderLayout();
    expect(nav().getAllByRole("button")).toHaveLength(7);
    expect(nav().getAllByRole("button")[5]).toHaveTextContent("Admin");
  });

  it.each([
    ["/settings/", "Settings"],
    ["/Settings", null],
    ["/progress/session/12", "Progress"],
  ])("on %s the active entry is %s", (path, active) => {
    renderLayout(path);
    const current = nav()
      .getAllByRole("button")
      .filter((b) => b.getAttribute("aria-current") === "page");
    expect(current.map((b) => b.textContent)).toEqual(active ? [active] : []);
    for (const b of current) expect(b).toHaveClass("bg-sidebar-accent", "text-sidebar-accent-foreground");
  });

  it("pushes a history entry even for the active Dashboard entry", async () => {
    window.history.replaceState(null, "", "/");
    const before = window.history.length;
    render(
      <TooltipProvider>
        <BrowserRouter>
          <Routes>{pages}</Routes>
        </BrowserRouter>
      </TooltipProvider>,
    );
    await userEvent.click(nav().getByRole("button", { name: "Dashboard" }));
    expect(window.history.length).toBe(before + 1);
    expect(window.location.pathname).toBe("/");
  });

  it("names the collapse button and keeps collapsed across pages, not across mounts", async () => {
    const view = renderLayout("/");
    await userEvent.click(screen.getByRole("button", { name: "Collapse sidebar" }));
    expect(screen.getByRole("button", { name: "Expand sidebar" })).toBeInTheDocument();
    expect(screen.getByRole("img", { name: "Calvorin TERRIX" })).toHaveAttribute("src", "/images/icon.png");
    expect(screen.queryByText("Practice")).toBeNull();
    await userEvent.click(nav().getByRole("button", { name: "Settings" }));
    expect(where()).toBe("/settings");
    await userEvent.click(nav().getByRole("button", { name: "Dashboard" }));
    expect(screen.getByRole("button", { name: "Expand sidebar" })).toBeInTheDocument();
    view.unmount();
    renderLayout("/");
    expect(screen.getByRole("button", { name: "Collapse sidebar" })).toBeInTheDocument();
    expect(screen.getByText("Practice")).toBeInTheDocument();
  });

  it("collapsed entries are named by their titles and show a tooltip on the right after 300 ms", async () => {
    renderLayout("/");
    fireEvent.click(screen.getByRole("button", { name: "Collapse sidebar" }));
    vi.useFakeTimers();
    const flash = nav().getByRole("button", { name: "Flash" });
    fireEvent.pointerMove(flash, { pointerType: "mouse" });
    act(() => vi.advanceTimersByTime(299));
    expect(screen.queryByRole("tooltip")).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByRole("tooltip")).toHaveTextContent("Flash");
    expect(document.querySelector("[data-side]")).toHaveAttribute("data-side", "right");
  });

  it("expanded entries never show a tooltip", () => {
    renderLayout("/");
    vi.useFakeTimers();
    fireEvent.pointerMove(nav().getByRole("button", { name: "Flash" }), { pointerType: "mouse" });
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it("links nowhere to the information pages", () => {
    const { container } = renderLayout("/");
    for (const element of container.querySelectorAll("[href]")) {
      expect(["/contact", "/terms", "/privacy"]).not.toContain(element.getAttribute("href"));
    }
    expect(container.textContent).not.toMatch(/Contact|Terms|Privacy/);
  });
});

describe("UserMenu in the layout", () => {
  it("shows initials, name and e-mail; the overlay closes the menu and swallows the click", async () => {
    renderLayout("/");
    const menuButton = screen.getByRole("button", { name: /mary jane/ });
    expect(menuButton).toHaveTextContent("MJ");
    expect(menuButton).toHaveTextContent("mj@terrix.test");
    await userEvent.click(menuButton);
    expect(menuButton).toHaveAttribute("aria-expanded", "true");
    const overlay = document.querySelector("[data-user-menu-overlay]")!;
    const beneath = vi.fn();
    screen.getByRole("main").addEventListener("click", beneath);
    await userEvent.click(overlay);
    expect(screen.queryByRole("button", { name: "Sign Out" })).toBeNull();
    expect(beneath).not.toHaveBeenCalled();
  });

  it("opened while collapsed shows no pop-up until the sidebar expands", async () => {
    renderLayout("/");
    await userEvent.click(screen.getByRole("button", { name: "Collapse sidebar" }));
    await userEvent.click(screen.getByRole("button", { name: "mary jane" }));
    expect(screen.queryByRole("button", { name: "Sign Out" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Expand sidebar" }));
    expect(screen.getByRole("button", { name: "Sign Out" })).toBeInTheDocument();
  });

  it("Sign Out closes the menu first, then signs out once, swallowing a rejection", async () => {
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    let menuOpenAtSignOut: boolean | null = null;
    fakeClerk.signOut = vi.fn((...args: unknown[]) => {
      expect(args).toEqual([]);
      menuOpenAtSignOut = screen.queryByRole("button", { name: "Sign Out" }) !== null;
      return Promise.reject(new Error("offline"));
    });
    renderLayout("/");
    await userEvent.click(screen.getByRole("button", { name: /mary jane/ }));
    await userEvent.click(screen.getByRole("button", { name: "Sign Out" }));
    await new Promise((resolve) => setTimeout(resolve, 10));
    process.off("unhandledRejection", unhandled);
    expect(fakeClerk.signOut).toHaveBeenCalledTimes(1);
    expect(menuOpenAtSignOut).toBe(false);
    expect(unhandled).not.toHaveBeenCalled();
  });
});
