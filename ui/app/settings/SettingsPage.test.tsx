import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { DB_STORAGE_KEY, loadSettings, saveSetting } from "../../store";
import { fakeClerk, resetFakeClerk } from "../testing/clerkFake";
import { freshStore, renderFrame } from "../testing/renderFrame";

vi.mock("@clerk/react", () => import("../testing/clerkFake"));

beforeEach(() => {
  resetFakeClerk();
});

async function openSettings(storage = freshStore()) {
  const view = renderFrame("/settings", storage);
  await screen.findByRole("heading", { level: 1, name: "Settings" });
  await waitFor(async () => expect((await loadSettings()).listening_level).toBeDefined());
  return view;
}

const combos = () => screen.getAllByRole("combobox") as HTMLSelectElement[];

describe("SettingsPage", () => {
  it.each([
    [{ emailAddresses: [{ emailAddress: "a" }, { emailAddress: "b" }], username: "u" }, "a"],
    [{ emailAddresses: [], username: "u" }, "u"],
    [null, "User"],
  ])("shows the account of %j as %s", async (user, text) => {
    fakeClerk.user = user;
    await openSettings();
    expect(screen.getByText("Signed in as").nextElementSibling).toHaveTextContent(new RegExp(`^${text}$`));
  });

  it("names each select by its row label and the switch by Subtraction", async () => {
    await openSettings();
    expect(screen.getAllByRole("combobox", { name: "Default Level" })).toHaveLength(2);
    expect(screen.getAllByRole("combobox", { name: "Default Speed" })).toHaveLength(2);
    expect(screen.getAllByRole("combobox", { name: "Default Questions" })).toHaveLength(2);
    expect(screen.getByRole("switch", { name: "Subtraction" })).toHaveAccessibleDescription(
      "Include negative numbers in custom mode",
    );
  });

  it("offers the page's own option lists", async () => {
    await openSettings();
    const options = combos().map((c) => Array.from(c.options).map((o) => o.value));
    expect(options).toEqual([
      ["Prefoundation", "Foundation", "Construction"],
      ["Slower", "Slow", "Normal", "Fast", "Faster"],
      ["2", "5", "10", "15", "20"],
      ["Foundation", "Construction"],
      ["Slower", "Slow", "Normal", "Fast", "Faster"],
      ["2", "5", "10", "15", "20"],
    ]);
  });

  it("stores a change at once and shows it once stored", async () => {
    const { storage } = await openSettings();
    await userEvent.selectOptions(combos()[1], "Fast");
    await waitFor(() => expect(combos()[1].value).toBe("Fast"));
    expect((await loadSettings()).listening_speed).toBe("Fast");
    expect(storage.writes.size).toBeGreaterThan(0);
  });

  it("a refused write keeps the old value", async () => {
    const { storage } = await openSettings();
    const before = combos()[4].value;
    storage.refuseWith = "SecurityError";
    const attempts = storage.attempts.get(DB_STORAGE_KEY) ?? 0;
    await userEvent.selectOptions(combos()[4], "Faster");
    await waitFor(() => expect(storage.attempts.get(DB_STORAGE_KEY)).toBeGreaterThan(attempts));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(combos()[4].value).toBe(before);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a stored value outside the options shows the first option and is not rewritten", async () => {
    const storage = freshStore();
    await saveSetting("listening_questions", "25");
    await saveSetting("flash_level", "Prefoundation");
    await saveSetting("listening_speed", "Fast");
    await openSettings(storage);
    await waitFor(() => expect(combos()[1].value).toBe("Fast"));
    expect(combos()[2].value).toBe("2");
    expect(combos()[3].value).toBe("Foundation");
    const stored = await loadSettings();
    expect([stored.listening_questions, stored.flash_level]).toEqual(["25", "Prefoundation"]);
  });

  it("the Subtraction switch stores true, then false", async () => {
    await openSettings();
    const toggle = screen.getByRole("switch", { name: "Subtraction" });
    await userEvent.click(toggle);
    await waitFor(() => expect(toggle).toHaveAttribute("aria-checked", "true"));
    expect((await loadSettings()).listening_subtraction).toBe(true);
    await userEvent.click(toggle);
    await waitFor(() => expect(toggle).toHaveAttribute("aria-checked", "false"));
    expect((await loadSettings()).listening_subtraction).toBe(false);
  });

  it("Reset All Settings shows the defaults at once, with no confirmation", async () => {
    const storage = freshStore();
    await saveSetting("flash_questions", "15");
    await saveSetting("listening_subtraction", "true");
    await openSettings(storage);
    await waitFor(() => expect(combos()[5].value).toBe("15"));
    await userEvent.click(screen.getByRole("button", { name: "Reset All Settings" }));
    await waitFor(() => expect(combos()[5].value).toBe("2"));
    expect(screen.getByRole("switch", { name: "Subtraction" })).toHaveAttribute("aria-checked", "false");
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
