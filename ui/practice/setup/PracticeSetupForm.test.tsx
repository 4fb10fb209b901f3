import { cleanup, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { PracticeSettings } from "../../store";
import { renderWithSettings } from "../testing/settingsStore";
import { PracticeSetupForm } from "./PracticeSetupForm";

async function renderForm(type: "Listening" | "Flash", stored: Record<string, string> = {}) {
  const onStart = vi.fn<(settings: PracticeSettings) => void>();
  await renderWithSettings(<PracticeSetupForm type={type} onStart={onStart} />, stored);
  return { onStart, user: userEvent.setup() };
}

const field = (label: string) => within(screen.getByRole("group", { name: label }));
const chosen = (label: string) =>
  field(label)
    .queryAllByRole("button", { pressed: true })
    .map((button) => button.textContent);

describe("PracticeSetupForm", () => {
  it.each([
    ["Listening", {}, "Prefoundation", ["2"]],
    ["Flash", {}, "Foundation", ["5"]],
    ["Flash", { flash_questions: "10abc", flash_level: "Construction" }, "Construction", ["10"]],
  ] as const)("%s with %o starts Structured at %s, Normal and %o", async (type, stored, level, count) => {
    await renderForm(type, stored);
    expect(screen.getByRole("tab", { name: "Structured" })).toHaveAttribute("aria-selected", "true");
    expect(chosen("Level")).toEqual([level]);
    expect(chosen("Speed")).toEqual(["Normal"]);
    expect(chosen("Questions")).toEqual(count);
  });

  it("offers no choice for stored values outside the options and hands them over unchanged", async () => {
    const { onStart, user } = await renderForm("Flash", { flash_level: "Prefoundation", flash_speed: "Medium" });
    expect(chosen("Level")).toEqual([]);
    expect(chosen("Speed")).toEqual([]);
    expect(
      field("Level")
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Foundation", "Construction"]);
    await user.click(screen.getByRole("button", { name: "Start Flash Practice" }));
    expect(onStart).toHaveBeenCalledWith({
      mode: "Structured",
      level: "Prefoundation",
      practiceType: "Flash",
      numQuestions: 5,
      speed: "Medium",
    });
  });

  it("shows the Custom fields, resets rows on a digit choice and keeps Custom choices across tabs", async () => {
    const { onStart, user } = await renderForm("Listening");
    await user.click(screen.getByRole("tab", { name: "Custom" }));
    expect(screen.getAllByRole("group").map((g) => g.getAttribute("aria-label"))).toEqual([
      "Digits",
      "Rows",
      "Formula",
      "Subtraction",
      "Speed",
      "Questions",
    ]);
    expect(screen.getByText("Numbers per question")).toBeInTheDocument();
    expect(chosen("Rows")).toEqual(["3", "5", "7"]);
    await user.click(field("Digits").getByRole("button", { name: "3" }));
    expect(chosen("Rows")).toEqual(["3"]);
    expect(
      field("Rows")
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toContain("22");
    await user.click(field("Rows").getByRole("button", { name: "22" }));
    await user.click(screen.getByRole("tab", { name: "Structured" }));
    await user.click(field("Speed").getByRole("button", { name: "Fast" }));
    await user.click(screen.getByRole("tab", { name: "Custom" }));
    expect(chosen("Digits")).toEqual(["3"]);
    const subtraction = field("Subtraction").getByRole("button");
    expect(subtraction).toHaveTextContent("Off");
    await user.click(subtraction);
    expect(subtraction).toHaveTextContent("On");
    await user.click(field("Formula").getByRole("button", { name: "Small Friends" }));
    await user.click(field("Questions").getByRole("button", { name: "15" }));
    await user.click(screen.getByRole("button", { name: "Start Listening Practice" }));
    expect(JSON.stringify(onStart.mock.calls[0][0])).toBe(
      '{"mode":"Custom","practiceType":"Listening","digits":3,"rows":[3,22],"formula":"Small Friends","subtraction":true,"numQuestions":15,"speed":"Fast"}',
    );
  });

  it("Flash Custom has no formula or subtraction and lets empty rows through", async () => {
    const { onStart, user } = await renderForm("Flash");
    await user.click(screen.getByRole("tab", { name: "Custom" }));
    expect(screen.queryByRole("group", { name: "Formula" })).toBeNull();
    expect(screen.queryByRole("group", { name: "Subtraction" })).toBeNull();
    for (const rows of ["3", "5", "7"]) await user.click(field("Rows").getByRole("button", { name: rows }));
    await user.click(screen.getByRole("button", { name: "Start Flash Practice" }));
    await user.click(screen.getByRole("button", { name: "Start Flash Practice" }));
    expect(onStart).toHaveBeenCalledTimes(2);
    expect(onStart.mock.calls[0][0]).toEqual({
      mode: "Custom",
      practiceType: "Flash",
      digits: 1,
      rows: [],
      formula: "None",
      subtraction: false,
      numQuestions: 5,
      speed: "Normal",
    });
    expect(onStart.mock.calls[0][0]).not.toBe(onStart.mock.calls[1][0]);
  });

  it("Listening Custom starts from the stored subtraction default, switchable for one drill; Flash ignores it", async () => {
    const stored = { listening_subtraction: "true" };
    const { onStart, user } = await renderForm("Listening", stored);
    await user.click(screen.getByRole("tab", { name: "Custom" }));
    const subtraction = field("Subtraction").getByRole("button");
    expect(subtraction).toHaveTextContent("On");
    expect(subtraction).toHaveAttribute("aria-pressed", "true");
    await user.click(screen.getByRole("button", { name: "Start Listening Practice" }));
    await user.click(subtraction);
    await user.click(screen.getByRole("button", { name: "Start Listening Practice" }));
    expect(onStart.mock.calls.map(([record]) => record.mode === "Custom" && record.subtraction)).toEqual([true, false]);

    cleanup();
    const flash = await renderForm("Flash", stored);
    await flash.user.click(screen.getByRole("tab", { name: "Custom" }));
    await flash.user.click(screen.getByRole("button", { name: "Start Flash Practice" }));
    expect(flash.onStart.mock.calls[0][0]).toMatchObject({ mode: "Custom", subtraction: false });
  });

  it("labels its fields as the student reads them", async () => {
    await renderForm("Listening");
    expect(screen.getByText("Practice Mode")).toBeInTheDocument();
    for (const [label, hint] of [
      ["Level", "Select curriculum level"],
      ["Speed", "Number display speed"],
      ["Questions", "Number of questions per session"],
    ]) {
      expect(field(label).getByText(hint)).toBeInTheDocument();
    }
    expect(
      field("Speed")
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Slower", "Slow", "Normal", "Fast", "Faster"]);
    expect(
      field("Questions")
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["2", "5", "10", "15", "20", "25", "30"]);
  });
});
