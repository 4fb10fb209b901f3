import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { StructurePage } from "./StructurePage";

// Each level card: its title and, per round, the lines of its entry.
function cards() {
  return screen.getAllByRole("list").map((list) => {
    const card = list.closest("div.rounded-lg")!;
    return {
      title: within(card as HTMLElement).getByRole("heading").textContent,
      rounds: within(list)
        .getAllByRole("listitem")
        .map((item) => [...item.querySelectorAll("p")].map((line) => line.textContent)),
    };
  });
}

describe("StructurePage", () => {
  it("shows the three Listening plans first, every round with its formulas", () => {
    render(<StructurePage />);
    expect(screen.getByRole("heading", { name: "Structure" })).toBeInTheDocument();
    expect(screen.getByText("Understand the format and build a strong practice routine")).toBeInTheDocument();
    expect(screen.getByText(/^Numbers are spoken aloud\./)).toBeInTheDocument();
    const [pre, foundation, construction] = cards();
    expect([pre, foundation, construction].map((c) => [c.title, c.rounds.length])).toEqual([
      ["Prefoundation", 9],
      ["Foundation", 9],
      ["Construction", 12],
    ]);
    expect([...pre.rounds, ...foundation.rounds, ...construction.rounds].every((lines) => lines.length >= 3)).toBe(
      true,
    );
    expect(pre.rounds[0]).toEqual(["Round 1", "1d × 3, 5, 7 rows", "None"]);
    expect(pre.rounds[1][2]).toBe("None");
    expect(pre.rounds[4]).toEqual(["Round 5", "1d × 7, 9, 12 rows", "Small Friends (±)"]);
    expect(foundation.rounds[0][2]).toBe("Small Friends (±) · Big Friends · Mixed Friends");
    expect(construction.rounds[6]).toEqual([
      "Round 7",
      "3d × 9, 12 rows",
      "1d × 50 rows",
      "Small Friends (±) · Big Friends · Mixed Friends",
    ]);
  });

  it("shows two Flash plans without formula lines, and Listening again on the next visit", async () => {
    const user = userEvent.setup();
    const { unmount } = render(<StructurePage />);
    await user.click(screen.getByRole("tab", { name: "Flash" }));
    expect(screen.getByText(/^Numbers flash on screen one by one\./)).toBeInTheDocument();
    const [foundation, construction] = cards();
    expect(cards().map((c) => [c.title, c.rounds.length])).toEqual([
      ["Foundation", 9],
      ["Construction", 12],
    ]);
    expect(foundation.rounds[8]).toEqual(["Round 9", "3d × 17, 20, 22, 25 rows"]);
    expect(construction.rounds[6]).toEqual(["Round 7", "3d × 9, 12 rows", "1d × 50 rows"]);
    unmount();
    render(<StructurePage />);
    expect(screen.getByRole("tab", { name: "Listening" })).toHaveAttribute("aria-selected", "true");
    expect(cards()).toHaveLength(3);
  });
});
