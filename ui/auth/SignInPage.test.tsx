import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation, useNavigationType } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { SignInPage } from "./SignInPage";

const clerkState = vi.hoisted(() => ({
  isLoaded: true,
  isSignedIn: false,
  fetchStatus: "idle",
  signIn: {
    status: "needs_identifier",
    password: vi.fn(async () => ({ error: { errors: [{ code: "form_password_incorrect" }] } })),
    reset: vi.fn(),
  },
}));

vi.mock("@clerk/react", () => ({
  useAuth: () => ({ isLoaded: clerkState.isLoaded, isSignedIn: clerkState.isSignedIn }),
  useSignIn: () => ({ signIn: clerkState.signIn, fetchStatus: clerkState.fetchStatus, errors: {} }),
  useClerk: () => ({ signOut: vi.fn(), setActive: vi.fn() }),
}));

function Home() {
  return (
    <p>
      home via {useNavigationType()} at {useLocation().pathname}
    </p>
  );
}

const page = () => (
  <MemoryRouter initialEntries={["/sign-in"]}>
    <Routes>
      <Route path="/sign-in" element={<SignInPage />} />
      <Route path="/" element={<Home />} />
    </Routes>
  </MemoryRouter>
);

const renderPage = () => render(page());

beforeEach(() => {
  Object.assign(clerkState, { isLoaded: true, isSignedIn: false, fetchStatus: "idle" });
  clerkState.signIn.password.mockClear();
  vi.spyOn(console, "info").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

describe("SignInPage", () => {
  it("shows the loading screen until the sign-in state has loaded", () => {
    clerkState.isLoaded = false;
    renderPage();
    expect(screen.getByText("Loading your session...")).toBeInTheDocument();
  });

  it("keeps the form and its message through a brief unloaded moment after loading", async () => {
    const view = renderPage();
    fireEvent.change(screen.getByLabelText("Username"), { target: { value: "bob" } });
    fireEvent.change(screen.getByLabelText("Password"), { target: { value: "pw" } });
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    await screen.findByRole("alert");
    clerkState.isLoaded = false;
    view.rerender(page());
    expect(screen.queryByText("Loading your session...")).toBeNull();
    expect(screen.getByRole("alert")).toHaveTextContent("Incorrect password. Try again.");
  });

  it("sends a signed-in user home, replacing the entry", () => {
    clerkState.isSignedIn = true;
    renderPage();
    expect(screen.getByText("home via REPLACE at /")).toBeInTheDocument();
  });

  it("shows the logo and the password card to a signed-out user", () => {
    renderPage();
    expect(screen.getByRole("img", { name: "Calvorin TERRIX" })).toHaveAttribute(
      "src",
      "/images/calvorin-horizontal.png",
    );
    expect(screen.getByText("Enter your username and password")).toBeInTheDocument();
    expect(screen.getByLabelText("Username")).toHaveAttribute("placeholder", "username");
    expect(screen.getByLabelText("Password")).toHaveAttribute("type", "password");
  });

  it("signs in on Enter in the username field when idle, and shows the mapped error", async () => {
    renderPage();
    fireEvent.change(screen.getByLabelText("Username"), { target: { value: "bob" } });
    fireEvent.change(screen.getByLabelText("Password"), { target: { value: "pw" } });
    fireEvent.keyDown(screen.getByLabelText("Username"), { key: "Enter" });
    await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent("Incorrect password. Try again."));
    expect(clerkState.signIn.password).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("alert")).toHaveClass("select-all");
  });

  it("is busy while the service reports a request in flight", () => {
    clerkState.fetchStatus = "fetching";
    renderPage();
    fireEvent.change(screen.getByLabelText("Username"), { target: { value: "bob" } });
    fireEvent.change(screen.getByLabelText("Password"), { target: { value: "pw" } });
    expect(screen.getByRole("button", { name: "Signing in..." })).toBeDisabled();
    fireEvent.keyDown(screen.getByLabelText("Username"), { key: "Enter" });
    fireEvent.keyDown(screen.getByLabelText("Password"), { key: "Enter" });
    expect(clerkState.signIn.password).not.toHaveBeenCalled();
  });

  it("opens the help dialog", () => {
    renderPage();
    fireEvent.click(screen.getByRole("button", { name: "Need help?" }));
    expect(screen.getByRole("dialog", { name: "Need help?" })).toBeInTheDocument();
  });
});
