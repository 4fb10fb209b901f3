import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { loadSettings, saveSetting } from "../../store";
import { fakeClerk, resetFakeClerk } from "../testing/clerkFake";
import { freshStore, renderFrame } from "../testing/renderFrame";

vi.mock("@clerk/react", () => import("../testing/clerkFake"));

beforeEach(() => resetFakeClerk());

const dialog = () => screen.queryByRole("dialog");
const where = () => screen.getByTestId("where").textContent;

describe("HomePage onboarding", () => {
  it("opens only once the settings have loaded, at step 1", async () => {
    renderFrame("/");
    expect(dialog()).toBeNull();
    expect(await screen.findByRole("dialog")).toHaveAccessibleName("Welcome to Calvorin TERRIX!");
  });

  it("stays closed for a completed onboarding", async () => {
    const storage = freshStore();
    await saveSetting("onboarding_completed", "true");
    renderFrame("/", storage);
    // The snapshot reads the same database, so once it shows, the settings have loaded too.
    await screen.findByText("0 days");
    expect(dialog()).toBeNull();
  });

  it("after Skip, leaving and coming back shows no dialog", async () => {
    const view = renderFrame("/");
    await userEvent.click(within(await screen.findByRole("dialog")).getByRole("button", { name: "Skip" }));
    await waitFor(() => expect(dialog()).toBeNull());
    view.unmount();
    renderFrame("/", view.storage);
    // The snapshot reads the same database, so once it shows, the settings have loaded too.
    await screen.findByText("0 days");
    expect(dialog()).toBeNull();
  });

  it("a refused write closes the dialog, which returns at the next mount", async () => {
    const storage = freshStore();
    const view = renderFrame("/", storage);
    await screen.findByRole("dialog");
    storage.refuseWith = "SecurityError";
    await userEvent.click(screen.getByRole("button", { name: "Skip" }));
    await waitFor(() => expect(dialog()).toBeNull());
    view.unmount();
    storage.refuseWith = null;
    renderFrame("/", storage);
    expect(await screen.findByRole("dialog")).toBeInTheDocument();
  });

  it("Reset All Settings brings the onboarding back from step 1", async () => {
    const storage = freshStore();
    await saveSetting("onboarding_completed", "true");
    const view = renderFrame("/settings", storage);
    await userEvent.click(await screen.findByRole("button", { name: "Reset All Settings" }));
    await waitFor(async () => expect((await loadSettings()).onboarding_completed).toBe(false));
    view.unmount();
    renderFrame("/", storage);
    expect(await screen.findByRole("dialog")).toHaveAccessibleName("Welcome to Calvorin TERRIX!");
  });
});

describe("HomePage content", () => {
  beforeEach(async () => {
    freshStore();
    await saveSetting("onboarding_completed", "true");
  });

  it.each([
    [{ firstName: "Ann" }, "Welcome back, Ann"],
    [{ firstName: "" }, "Welcome back"],
    [{ firstName: null }, "Welcome back"],
    [null, "Welcome back"],
  ])("greets %j with %s", async (user, greeting) => {
    fakeClerk.user = user;
    renderFrame("/", undefined);
    expect(await screen.findByRole("heading", { level: 2 })).toHaveTextContent(new RegExp(`^${greeting}$`));
    expect(screen.queryByRole("heading", { level: 1 })).toBeNull();
    expect(screen.getByRole("img", { name: "Calvorin TERRIX" })).toHaveAttribute(
      "src",
      "/images/calvorin-horizontal.png",
    );
  });

  it.each([
    ["Listening Practice", "/listening"],
    ["Flash Practice", "/flash"],
    ["Structure", "/structure"],
    ["Updates & Social", "/updates"],
  ])("the %s card opens %s by click and by Enter", async (name, path) => {
    const first = renderFrame("/", undefined);
    await userEvent.click(await screen.findByRole("link", { name: new RegExp(name) }));
    expect(where()).toBe(path);
    first.unmount();
    renderFrame("/", undefined);
    screen.getByRole("link", { name: new RegExp(name) }).focus();
    await userEvent.keyboard("{Enter}");
    expect(where()).toBe(path);
  });

  it("View all opens the progress page", async () => {
    renderFrame("/", undefined);
    await userEvent.click(screen.getByRole("button", { name: "View all" }));
    expect(where()).toBe("/progress");
  });

  it("shows the empty snapshot of a new student", async () => {
    renderFrame("/", undefined);
    await screen.findByText("0 days");
    expect(screen.getByText("Start today")).toBeInTheDocument();
    expect(screen.getAllByText("--")).toHaveLength(2);
    expect(screen.getAllByText("No sessions")).toHaveLength(2);
    expect(screen.getByText("Total sessions").previousElementSibling).toHaveTextContent("Sessions");
  });
});
