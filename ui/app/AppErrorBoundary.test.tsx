import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { StrictMode, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../host/invoke";
import { AppErrorBoundary } from "./AppErrorBoundary";

vi.mock("../host/invoke", () => ({ invoke: vi.fn(() => Promise.resolve()) }));

let consoleError: { mock: { calls: unknown[][] } };

beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.mocked(invoke).mockClear();
  vi.restoreAllMocks();
});

const renderFailedLines = () =>
  vi
    .mocked(invoke)
    .mock.calls.map(([, args]) => (args as { message: string }).message)
    .filter((message) => message.startsWith("[App] Render failed"));

function Thrower({ value }: { value: unknown }): never {
  throw value;
}

// A page that works until a button makes it throw, as a page failing long after start-up.
function LaterFailure({ value }: { value: unknown }) {
  const [failing, setFailing] = useState(false);
  if (failing) throw value;
  return (
    <button type="button" onClick={() => setFailing(true)}>
      fail
    </button>
  );
}

describe("AppErrorBoundary", () => {
  it("replaces the page with the error screen and writes one text per failure", async () => {
    render(
      <StrictMode>
        <AppErrorBoundary>
          <LaterFailure value={new Error("p")} />
        </AppErrorBoundary>
      </StrictMode>,
      { onCaughtError: () => {} },
    );
    await userEvent.click(screen.getByRole("button", { name: "fail" }));
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Calvorin could not start");
    expect(
      screen.getByText("The app encountered an unexpected error while loading. Reload to try again."),
    ).toBeInTheDocument();
    expect(document.querySelector("pre")).toHaveTextContent(/^p$/);
    expect(screen.getByRole("button", { name: "Reload app" })).toBeInTheDocument();
    const lines = renderFailedLines();
    expect(lines).toHaveLength(1);
    expect(lines[0]).toMatch(/^\[App\] Render failed\nError: p\n[\s\S]*\nComponent stack:\n[\s\S]*LaterFailure/);
    const ours = consoleError.mock.calls.filter(([text]) => String(text).startsWith("[App] Render failed"));
    expect(ours).toEqual([[lines[0]]]);
  });

  it.each([
    ["null", null],
    ["false", false],
    ["an empty text", ""],
    ["zero", 0],
    ["a plain text", "plain text"],
  ])("fails for a thrown %s, with an empty message block", (_, value) => {
    render(
      <AppErrorBoundary>
        <Thrower value={value} />
      </AppErrorBoundary>,
    );
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Calvorin could not start");
    expect(document.querySelector("pre")).toBeInTheDocument();
    expect(document.querySelector("pre")).toBeEmptyDOMElement();
    const lines = renderFailedLines();
    expect(lines).toHaveLength(1);
    expect(lines[0].startsWith(`[App] Render failed\n${String(value)}\nComponent stack:\n`)).toBe(true);
  });

  it("styles the screen by inline values only on the blocks", () => {
    const { container } = render(
      <AppErrorBoundary>
        <Thrower value={new Error("boom")} />
      </AppErrorBoundary>,
    );
    const outer = container.firstElementChild as HTMLElement;
    expect(outer.style.padding).toBe("24px");
    expect(outer.style.display).toBe("grid");
    expect(outer.style.minHeight).toBe("100vh");
    expect(outer.style.color).toBe("rgb(23, 32, 42)");
    expect((outer.firstElementChild as HTMLElement).style.maxWidth).toBe("520px");
    const pre = container.querySelector("pre")!;
    expect(pre.style.background).toMatch(/rgb\(243, 244, 246\)/);
    expect(pre.style.whiteSpace).toBe("pre-wrap");
    for (const element of container.querySelectorAll("h1, p, button")) {
      expect(element.getAttribute("style")).toBeNull();
      expect(element.getAttribute("class")).toBeNull();
    }
  });
});
