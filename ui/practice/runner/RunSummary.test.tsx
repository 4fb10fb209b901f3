import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { RunSummary } from "./RunSummary";

describe("RunSummary", () => {
  it.each([
    [23, 40, "58%"],
    [0, 0, "0%"],
    [1, 8, "13%"],
  ])("%i of %i reads %s", (score, answered, text) => {
    render(
      <RunSummary
        score={score}
        answered={answered}
        total={40}
        endedEarly={false}
        onExit={() => {}}
        onAgain={() => {}}
      />,
    );
    expect(screen.getByText(text)).toBeInTheDocument();
  });
});
