// The settings context: defaults until the first load ends, writes that reach the state only
// once stored, and failures that reject instead of pretending success.
import { act, render, renderHook, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DB_STORAGE_KEY, PersistError } from "./imageStorage";
import { DEFAULT_SETTINGS } from "./settings";
import { SettingsProvider, useSettings } from "./SettingsProvider";
import type { QuotaStorage } from "./testing/quotaStorage";
import { freshStore, SLOW_MACHINE } from "./testing/store";

let storage: QuotaStorage;

beforeEach(() => {
  storage = freshStore();
});

afterEach(() => vi.restoreAllMocks());

const wrapper = ({ children }: { children: ReactNode }) => <SettingsProvider>{children}</SettingsProvider>;

async function mounted() {
  const view = renderHook(() => useSettings(), { wrapper });
  await waitFor(() => expect(view.result.current.loading).toBe(false), SLOW_MACHINE);
  return view;
}

describe("SettingsProvider", () => {
  it("renders its children and gives the defaults while the first load runs", async () => {
    render(
      <SettingsProvider>
        <p>child</p>
      </SettingsProvider>,
    );
    expect(screen.getByText("child")).toBeInTheDocument();
    const { result } = renderHook(() => useSettings(), { wrapper });
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
    expect(result.current.settings.flash_questions).toBe("2");
    expect(result.current.loading).toBe(true);
    await waitFor(() => expect(result.current.loading).toBe(false), SLOW_MACHINE);
    expect(result.current.settings.flash_questions).toBe("5");
  });

  it.each([
    ["onboarding_completed", "true", true],
    ["flash_questions", "10", "10"],
    ["listening_subtraction", "yes", false],
  ])("setSetting(%j, %j) stores it and sets the state to %j", async (key, value, expected) => {
    const { result } = await mounted();
    await act(() => result.current.setSetting(key, value));
    expect(result.current.settings[key as keyof typeof DEFAULT_SETTINGS]).toBe(expected);
    await act(() => result.current.reloadSettings());
    expect(result.current.settings[key as keyof typeof DEFAULT_SETTINGS]).toBe(expected);
  });

  it("keeps both of two overlapping writes", async () => {
    const { result } = await mounted();
    await act(() =>
      Promise.all([
        result.current.setSetting("theme", "dark"),
        result.current.setSetting("flash_level", "Construction"),
      ]),
    );
    expect(result.current.settings).toMatchObject({ theme: "dark", flash_level: "Construction" });
  });

  it("resetToDefaults gives the defaults in the state", async () => {
    const { result } = await mounted();
    await act(() => result.current.setSetting("theme", "dark"));
    await act(() => result.current.resetToDefaults());
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
  });

  it.each([
    ["setSetting", (ctx: ReturnType<typeof useSettings>) => ctx.setSetting("theme", "dark")],
    ["resetToDefaults", (ctx: ReturnType<typeof useSettings>) => ctx.resetToDefaults()],
  ])("a refused %s rejects with the storage error and leaves the state", async (_name, write) => {
    const { result } = await mounted();
    const before = result.current.settings;
    storage.refuseWith = "SecurityError";
    let failure: unknown;
    await act(async () => {
      failure = await write(result.current).catch((error: unknown) => error);
    });
    expect(failure).toBeInstanceOf(PersistError);
    expect(result.current.settings).toEqual(before);
    storage.refuseWith = null;
    await act(() => result.current.reloadSettings());
    expect(result.current.settings).toEqual(before);
  });

  it("a database that cannot open: defaults, loading ends, the failure is logged, writes reject", async () => {
    storage.setItem(DB_STORAGE_KEY, "[1,2,3]");
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const { result } = await mounted();
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
    expect(errors).toHaveBeenCalledWith("[Settings] Failed to load settings:", expect.any(Error));
    await expect(result.current.setSetting("theme", "dark")).rejects.toThrow("file is not a database");
  });

  it("useSettings outside a provider throws", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useSettings())).toThrow("useSettings must be used within SettingsProvider");
  });
});
