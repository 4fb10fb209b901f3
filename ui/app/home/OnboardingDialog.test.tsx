import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { OnboardingDialog } from "./OnboardingDialog";

function setup() {
  const events: string[] = [];
  const setSetting = vi.fn(async (key: string, value: string) => {
    await Promise.resolve();
    events.push(`set ${key}=${value}`);
  });
  const onOpenChange = vi.fn((open: boolean) => events.push(`open ${open}`));
  const view = render(<OnboardingDialog open onOpenChange={onOpenChange} setSetting={setSetting} />);
  return { events, setSetting, onOpenChange, view };
}

const title = () => screen.getByRole("heading", { level: 2 }).textContent;
const dots = () => Array.from(document.querySelectorAll("[aria-hidden='true'] > span"));

describe("OnboardingDialog", () => {
  it("is a labelled modal dialog that does not take the focus", () => {
    const before = document.activeElement;
    setup();
    const dialog = screen.getByRole("dialog");
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dialog).toHaveAccessibleName("Welcome to Calvorin TERRIX!");
    expect(dialog).toHaveAccessibleDescription(/Train mental math/);
    expect(document.activeElement).toBe(before);
  });

  it("Skip on the first step stores true before closing", async () => {
    const { events } = setup();
    await userEvent.click(screen.getByRole("button", { name: "Skip" }));
    expect(events).toEqual(["set onboarding_completed=true", "open false"]);
  });

  it("walks forward to Get Started, then finishes and starts over at step 1", async () => {
    const { events, onOpenChange, setSetting, view } = setup();
    expect(dots().map((d) => d.classList.contains("w-5"))).toEqual([true, false, false, false]);
    for (let i = 0; i < 3; i++) await userEvent.click(screen.getByRole("button", { name: "Next" }));
    expect(title()).toBe("Get Started");
    expect(screen.queryByRole("button", { name: "Skip" })).toBeNull();
    expect(dots().map((d) => d.classList.contains("w-5"))).toEqual([false, false, false, true]);
    await userEvent.click(screen.getByRole("button", { name: "Get Started" }));
    expect(events).toEqual(["set onboarding_completed=true", "open false"]);
    view.rerender(<OnboardingDialog open={false} onOpenChange={onOpenChange} setSetting={setSetting} />);
    view.rerender(<OnboardingDialog open onOpenChange={onOpenChange} setSetting={setSetting} />);
    expect(title()).toBe("Welcome to Calvorin TERRIX!");
  });

  it("a failed write still closes the dialog", async () => {
    const onOpenChange = vi.fn();
    render(<OnboardingDialog open onOpenChange={onOpenChange} setSetting={() => Promise.reject(new Error("full"))} />);
    await userEvent.click(screen.getByRole("button", { name: "Skip" }));
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });

  it("ignores the backdrop and Escape", async () => {
    const { onOpenChange } = setup();
    await userEvent.click(screen.getByRole("dialog").parentElement!);
    fireEvent.keyDown(document.body, { key: "Escape" });
    await userEvent.keyboard("{Escape}");
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });

  it("renders nothing while closed", () => {
    render(<OnboardingDialog open={false} onOpenChange={() => {}} setSetting={() => Promise.resolve()} />);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("makes #root inert while open", () => {
    const root = document.createElement("div");
    root.id = "root";
    document.body.append(root);
    const { view } = setup();
    expect(root.inert).toBe(true);
    view.unmount();
    expect(root.inert).toBe(false);
    root.remove();
  });
});
