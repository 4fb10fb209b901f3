import { render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { BrowserRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { setClerkNavigate } from "../host/clerk";
import { TooltipProvider } from "../kit";
import { AppRoutes } from "./AppRoutes";

vi.mock("@clerk/react", () => import("./testing/clerkFake"));
vi.mock("../host/clerk", () => ({ setClerkNavigate: vi.fn() }));
vi.mock("../auth", () => ({
  ProtectedRoute: ({ children }: { children: ReactNode }) => <div data-testid="guarded">{children}</div>,
  SessionGuard: () => <p>session guard</p>,
  SignInPage: () => <p>page sign-in</p>,
}));
vi.mock("../practice", () => ({
  ListeningPage: () => <p>page listening</p>,
  FlashPage: () => <p>page flash</p>,
  StructurePage: () => <p>page structure</p>,
}));
vi.mock("../progress", async () => {
  const { useParams } = await import("react-router");
  return {
    ProgressPage: () => <p>page progress</p>,
    SessionDetailPage: () => <p>page session {useParams().id}</p>,
  };
});
vi.mock("../updates", () => ({ UpdatesPage: () => <p>page updates</p>, AdminPage: () => <p>page admin</p> }));
vi.mock("./home/HomePage", () => ({ HomePage: () => <p>page home</p> }));
vi.mock("./settings/SettingsPage", () => ({ SettingsPage: () => <p>page settings</p> }));
vi.mock("./info/ContactPage", () => ({ ContactPage: () => <p>page contact</p> }));
vi.mock("./info/TermsPage", () => ({ TermsPage: () => <p>page terms</p> }));
vi.mock("./info/PrivacyPage", () => ({ PrivacyPage: () => <p>page privacy</p> }));

function open(path: string) {
  window.history.replaceState(null, "", path);
  const length = window.history.length;
  render(
    <TooltipProvider>
      <BrowserRouter>
        <AppRoutes />
      </BrowserRouter>
    </TooltipProvider>,
  );
  return length;
}

const page = () => screen.getByText(/^page /).textContent;

beforeEach(() => vi.mocked(setClerkNavigate).mockClear());

describe("AppRoutes", () => {
  it.each([
    ["/", "page home", true],
    ["/listening", "page listening", true],
    ["/flash", "page flash", true],
    ["/progress", "page progress", true],
    ["/progress/session/12", "page session 12", true],
    ["/updates", "page updates", true],
    ["/admin", "page admin", true],
    ["/structure", "page structure", true],
    ["/settings", "page settings", true],
    ["/Settings", "page settings", true],
    ["/settings/", "page settings", true],
    ["/PROGRESS/", "page progress", true],
    ["/contact", "page contact", true],
    ["/terms", "page terms", true],
    ["/privacy", "page privacy", true],
    ["/sign-in", "page sign-in", false],
  ])("%s shows %s (inside the guarded layout: %s)", (path, text, guarded) => {
    open(path);
    expect(page()).toBe(text);
    expect(screen.queryByTestId("guarded") !== null).toBe(guarded);
    expect(screen.queryByRole("navigation") !== null).toBe(guarded);
    expect(screen.getByText("session guard")).toBeInTheDocument();
  });

  it.each(["/index.html", "/nope", "/progress/session/", "/progress/session/1/2"])(
    "%s is replaced by / without a new history entry",
    async (path) => {
      const length = open(path);
      await waitFor(() => expect(window.location.pathname).toBe("/"));
      expect(page()).toBe("page home");
      expect(window.history.length).toBe(length);
    },
  );

  it("hands the router's navigate function to the sign-in bridge", () => {
    open("/");
    expect(setClerkNavigate).toHaveBeenCalledWith(expect.any(Function));
  });
});
