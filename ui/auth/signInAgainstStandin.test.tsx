// The sign-in page with the real SDK pair over the bridge script, against the stand-in.
import { ClerkProvider, useAuth, useClerk } from "@clerk/react";
import type { Clerk } from "@clerk/clerk-js/no-rhc";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useEffect } from "react";
import { MemoryRouter, Route, Routes, useLocation, useNavigate } from "react-router";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initializeClerk, setClerkNavigate } from "../host/clerk";
import { createNativeDouble, type NativeDouble } from "../host/testing/nativeDouble";
import { startSignInStandin, type RecordedRequest, type RunningStandin } from "../host/testing/signInStandin";
import { NO_ACCOUNT_MESSAGE } from "./signInErrors";
import { SignInPage } from "./SignInPage";

const bridge = vi.hoisted(() => ({
  invoke: (async () => undefined) as (command: string, args?: Record<string, unknown>) => Promise<unknown>,
}));
vi.mock("../host/invoke", () => ({
  invoke: (command: string, args?: Record<string, unknown>) => bridge.invoke(command, args),
}));

let standin: RunningStandin;
let native: NativeDouble;
let clerk: Clerk;
const pageFetch = globalThis.fetch;

beforeAll(async () => {
  standin = await startSignInStandin();
});

afterAll(() => standin?.close());

beforeEach(async () => {
  await standin.control("reset", {});
  native = createNativeDouble({ port: standin.port, ca: standin.ca, publishableKey: standin.publishableKey });
  bridge.invoke = native.invoke;
  clerk = await initializeClerk();
  for (const level of ["info", "warn", "log"] as const) vi.spyOn(console, level).mockImplementation(() => {});
}, 30_000);

afterEach(() => {
  cleanup();
  globalThis.fetch = pageFetch;
  vi.restoreAllMocks();
});

function RouterBridge() {
  const navigate = useNavigate();
  useEffect(() => setClerkNavigate(navigate), [navigate]);
  return null;
}

function Home() {
  const { orgRole } = useAuth();
  const { signOut } = useClerk();
  return (
    <div>
      <p>home role {orgRole ?? "none"}</p>
      <button onClick={() => void signOut()}>sign out</button>
    </div>
  );
}

function Where() {
  return <p data-testid="where">{useLocation().pathname}</p>;
}

function renderApp() {
  render(
    <ClerkProvider Clerk={clerk} publishableKey={clerk.publishableKey} afterSignOutUrl="/sign-in">
      <MemoryRouter initialEntries={["/sign-in"]}>
        <RouterBridge />
        <Where />
        <Routes>
          <Route path="/sign-in" element={<SignInPage />} />
          <Route path="/" element={<Home />} />
        </Routes>
      </MemoryRouter>
    </ClerkProvider>,
  );
}

async function submitPassword(identifier: string, password: string) {
  fireEvent.change(await screen.findByLabelText("Username"), { target: { value: identifier } });
  fireEvent.change(screen.getByLabelText("Password"), { target: { value: password } });
  fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
}

const clients = () => standin.control<{ sessions: { activeOrganizationId: string | null }[] }[]>("clients");
// Generous: the machine is shared, and the SDK makes several round trips per step.
const SLOW = { timeout: 20_000 };

async function signedInAs(role: string) {
  expect(await screen.findByText(`home role ${role}`, {}, SLOW)).toBeInTheDocument();
}

describe("sign-in against the stand-in", { timeout: 60_000 }, () => {
  it("signs the student in and selects the one organisation", async () => {
    renderApp();
    await submitPassword("demo.student", "terrix-demo");
    await signedInAs("org:member");
    const [client] = await clients();
    expect(client.sessions[0].activeOrganizationId).toMatch(/^org_/);
  });

  it.each([
    ["an unknown username", "nobody.here", "x", NO_ACCOUNT_MESSAGE],
    ["a wrong password", "demo.student", "wrong", "Incorrect password. Try again."],
    ["a locked account", "locked", "locked-pass", "Your account is locked. Contact your centre to unlock it."],
  ])("shows the message for %s", async (_name, identifier, password, message) => {
    renderApp();
    await submitPassword(identifier, password);
    expect(await screen.findByRole("alert", {}, SLOW)).toHaveTextContent(message);
    expect(screen.getByRole("button", { name: "Sign in" })).toBeEnabled();
  });

  it("asks the administrator for the e-mail code, refuses a wrong one and accepts 424242", async () => {
    renderApp();
    await submitPassword("admin@terrix.test", "terrix-admin");
    expect(await screen.findByText("A verification code was sent to admin@terrix.test", {}, SLOW)).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("Verification code"), { target: { value: "111111" } });
    fireEvent.click(screen.getByRole("button", { name: "Verify" }));
    expect(await screen.findByRole("alert", {}, SLOW)).toHaveTextContent("The code you entered is incorrect.");
    fireEvent.change(screen.getByLabelText("Verification code"), { target: { value: "424242" } });
    fireEvent.click(screen.getByRole("button", { name: "Verify" }));
    await signedInAs("org:admin");
  });

  it.each(["teacher", "nobody"])("signs %s in without choosing an organisation", async (username) => {
    renderApp();
    await submitPassword(username, `${username}-pass`);
    await signedInAs("none");
    const [client] = await clients();
    expect(client.sessions[0].activeOrganizationId).toBeNull();
  });

  it("stores the client token once and sends it on every later request", async () => {
    renderApp();
    await submitPassword("demo.student", "terrix-demo");
    await signedInAs("org:member");
    const stores = native.calls.filter((c) => c.command === "plugin:clerk|set_client_authorization_header");
    expect(stores).toHaveLength(1);
    const token = native.storedHeader();
    expect(token).toMatch(/^client_token_/);
    const sent = (await standin.control<RecordedRequest[]>("requests")).map((r) => r.authorization);
    const first = sent.indexOf(token);
    expect(first).toBeGreaterThan(0);
    expect(sent.slice(first).every((value) => value === token)).toBe(true);
  });

  it("signs out through the router without leaving the page", async () => {
    const href = window.location.href;
    renderApp();
    await submitPassword("demo.student", "terrix-demo");
    await signedInAs("org:member");
    fireEvent.click(screen.getByRole("button", { name: "sign out" }));
    expect(await screen.findByLabelText("Username", {}, SLOW)).toBeInTheDocument();
    expect(screen.getByTestId("where")).toHaveTextContent("/sign-in");
    expect(window.location.href).toBe(href);
    const [client] = await clients();
    expect(client.sessions).toEqual([]);
  });

  it("clears a session left pending and asks to sign in again", async () => {
    renderApp();
    await submitPassword("pending", "pending-pass");
    await waitFor(async () => expect((await clients())[0]?.sessions).toHaveLength(1), SLOW);
    await waitFor(() => expect(screen.getByRole("button", { name: "Sign in" })).toBeEnabled(), SLOW);
    expect(screen.getByTestId("where")).toHaveTextContent("/sign-in");
    await submitPassword("pending", "pending-pass");
    expect(await screen.findByText("Please sign in again.", {}, SLOW)).toBeInTheDocument();
    const [client] = await clients();
    expect(client.sessions).toEqual([]);
  });
});
