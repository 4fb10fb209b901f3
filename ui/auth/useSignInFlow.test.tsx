import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useSignInFlow } from "./useSignInFlow";

interface FakeAttempt {
  status: string | undefined;
  createdSessionId: string | null;
  supportedSecondFactors: { strategy: string }[];
  password: ReturnType<typeof vi.fn>;
  reset: ReturnType<typeof vi.fn>;
  mfa: { sendEmailCode: ReturnType<typeof vi.fn>; verifyEmailCode: ReturnType<typeof vi.fn> };
}

const clerkState = vi.hoisted(() => ({
  signIn: null as unknown,
  isSignedIn: false,
  clerk: null as unknown,
}));

vi.mock("@clerk/react", () => ({
  useSignIn: () => ({ signIn: clerkState.signIn, fetchStatus: "idle", errors: {} }),
  useAuth: () => ({ isLoaded: true, isSignedIn: clerkState.isSignedIn }),
  useClerk: () => clerkState.clerk,
}));

const SESSION_ID = "sess_2abcdefghijklmnop";
const passwordError = {
  code: "api_response_error",
  message: "Password is incorrect.",
  errors: [{ code: "form_password_incorrect" }],
};
const sessionExists = {
  code: "api_response_error",
  errors: [{ code: "session_exists", message: "You're already signed in." }],
};

let attempt: FakeAttempt;
let instance: {
  setActive: ReturnType<typeof vi.fn>;
  signOut: ReturnType<typeof vi.fn>;
  session: { currentTask?: { key: string } } | null;
  user: { getOrganizationMemberships: ReturnType<typeof vi.fn> } | null;
};
let logs: { level: string; args: unknown[] }[];

function makeAttempt(afterPassword: Partial<FakeAttempt> = {}): FakeAttempt {
  const fake: FakeAttempt = {
    status: "needs_identifier",
    createdSessionId: null,
    supportedSecondFactors: [],
    password: vi.fn(async () => {
      Object.assign(fake, afterPassword);
      return { error: null };
    }),
    reset: vi.fn(async () => ({ error: null })),
    mfa: {
      sendEmailCode: vi.fn(async () => ({ error: null })),
      verifyEmailCode: vi.fn(async () => {
        fake.status = "complete";
        fake.createdSessionId = SESSION_ID;
        return { error: null };
      }),
    },
  };
  return fake;
}

const memberships = (count: number) => ({
  data: Array.from({ length: count }, (_, i) => ({ organization: { id: `org_${i + 1}` } })),
  total_count: count,
});

beforeEach(() => {
  attempt = makeAttempt({ status: "complete", createdSessionId: SESSION_ID });
  instance = {
    setActive: vi.fn(async () => {}),
    signOut: vi.fn(async () => {}),
    session: null,
    user: { getOrganizationMemberships: vi.fn(async () => memberships(1)) },
  };
  clerkState.signIn = attempt;
  clerkState.isSignedIn = false;
  clerkState.clerk = instance;
  logs = [];
  for (const level of ["info", "warn", "error", "log"] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
      logs.push({ level, args });
    });
  }
});

afterEach(() => {
  vi.restoreAllMocks();
});

function renderFlow(identifier = "bob", password = "pw") {
  const view = renderHook(() => useSignInFlow());
  act(() => {
    view.result.current.setIdentifier(identifier);
    view.result.current.setPassword(password);
  });
  return view;
}

async function run(
  view: ReturnType<typeof renderFlow>,
  step: "handleSignIn" | "handleVerifyCode" | "handleResendCode",
) {
  await act(async () => {
    await expect(view.result.current[step]()).resolves.toBeUndefined();
  });
  expect(view.result.current.loading).toBe(false);
}

const logged = (level: string, text: string) => logs.some((l) => l.level === level && l.args[0] === text);

describe("password step", () => {
  it("sends the trimmed username and the password as typed, and logs the username", async () => {
    const view = renderFlow("  bob  ", "pw");
    await run(view, "handleSignIn");
    expect(attempt.password).toHaveBeenCalledWith({ identifier: "bob", password: "pw" });
    expect(logs).toContainEqual({ level: "info", args: ["[SignIn] Attempting sign-in for:", "bob"] });
  });

  it.each([
    ["   ", "pw"],
    ["bob", ""],
  ])("refuses username %j with password %j", async (identifier, password) => {
    const view = renderFlow(identifier, password);
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe("Please enter your username and password.");
    expect(attempt.password).not.toHaveBeenCalled();
    expect(logs).toEqual([]);
  });

  it("sends a password of blanks as typed", async () => {
    const view = renderFlow("bob", "   ");
    await run(view, "handleSignIn");
    expect(attempt.password).toHaveBeenCalledWith({ identifier: "bob", password: "   " });
  });

  it("does nothing when already signed in", async () => {
    clerkState.isSignedIn = true;
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(attempt.password).not.toHaveBeenCalled();
  });

  it.each([
    ["a mapped step error", passwordError, "Incorrect password. Try again."],
    ["a session-exists error", sessionExists, "Please sign in again."],
  ])("with %s", async (_name, error, message) => {
    attempt.password.mockResolvedValue({ error });
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe(message);
    expect(logs).toContainEqual({ level: "warn", args: ["[SignIn] password error:", error] });
  });

  it.each([
    ["without a pending task", null],
    ["with a pending task", { currentTask: { key: "choose-organization" } }],
  ])("clears a stale session %s, then asks to sign in again", async (_name, session) => {
    instance.session = session;
    attempt.password.mockResolvedValue({ error: sessionExists });
    const order: string[] = [];
    attempt.reset.mockImplementation(async () => order.push("reset"));
    instance.signOut.mockImplementation(async () => order.push("signOut"));
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(order).toEqual(["reset", "signOut"]);
    expect(view.result.current.errorMessage).toBe("Please sign in again.");
  });

  it.each([
    ["needs_first_factor", "Sign in could not be completed (needs_first_factor)."],
    [undefined, "Sign in could not be completed (unknown)."],
  ])("status %s", async (status, message) => {
    attempt = makeAttempt({ status });
    clerkState.signIn = attempt;
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe(message);
  });

  it.each([
    ["an Error", new Error("socket closed"), "socket closed"],
    ["a string", "boom", "An unexpected error occurred"],
  ])("shows an exception thrown as %s", async (_name, thrown, message) => {
    attempt.password.mockRejectedValue(thrown);
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe(message);
    expect(logs).toContainEqual({ level: "error", args: ["[SignIn] Unexpected error:", thrown] });
  });
});

describe("second factor", () => {
  it("refuses a second factor without the e-mail code", async () => {
    attempt = makeAttempt({ status: "needs_second_factor", supportedSecondFactors: [{ strategy: "phone_code" }] });
    clerkState.signIn = attempt;
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe("Unsupported verification method.");
    expect(view.result.current.pendingVerification).toBe(false);
    expect(attempt.mfa.sendEmailCode).not.toHaveBeenCalled();
  });

  it.each(["needs_second_factor", "needs_client_trust"])(
    "%s with the e-mail code shows the code step",
    async (status) => {
      attempt = makeAttempt({ status, supportedSecondFactors: [{ strategy: "email_code" }] });
      clerkState.signIn = attempt;
      const view = renderFlow();
      await run(view, "handleSignIn");
      expect(attempt.mfa.sendEmailCode).toHaveBeenCalledTimes(1);
      expect(view.result.current.pendingVerification).toBe(true);
      expect(view.result.current.errorMessage).toBeNull();
    },
  );

  it("stays on the password card when the code cannot be sent", async () => {
    attempt = makeAttempt({ status: "needs_second_factor", supportedSecondFactors: [{ strategy: "email_code" }] });
    attempt.mfa.sendEmailCode.mockResolvedValue({
      error: { errors: [{ code: "too_many_requests", longMessage: "Slow down." }] },
    });
    clerkState.signIn = attempt;
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe("Slow down.");
    expect(view.result.current.pendingVerification).toBe(false);
  });

  async function atCodeStep(code = "424242") {
    attempt = makeAttempt({ status: "needs_second_factor", supportedSecondFactors: [{ strategy: "email_code" }] });
    clerkState.signIn = attempt;
    const view = renderFlow("admin@terrix.test", "pw");
    await run(view, "handleSignIn");
    act(() => view.result.current.setVerificationCode(code));
    return view;
  }

  it.each([
    ["a blank code", "  ", undefined, "Please enter the verification code."],
    [
      "a step error",
      "1",
      { errors: [{ code: "form_code_incorrect", longMessage: "Incorrect code." }] },
      "Incorrect code.",
    ],
    ["an unfinished status", "1", "needs_second_factor", "Verification incomplete. Try again."],
    ["a thrown string", "1", "throw", "Verification failed"],
  ])("verify with %s", async (_name, code, outcome, message) => {
    const view = await atCodeStep(code);
    if (outcome === "throw") attempt.mfa.verifyEmailCode.mockRejectedValue("nope");
    else if (typeof outcome === "string")
      attempt.mfa.verifyEmailCode.mockImplementation(async () => ((attempt.status = outcome), { error: null }));
    else if (outcome) attempt.mfa.verifyEmailCode.mockResolvedValue({ error: outcome });
    await run(view, "handleVerifyCode");
    expect(view.result.current.errorMessage).toBe(message);
    expect(view.result.current.pendingVerification).toBe(true);
  });

  it("verifies the trimmed code, leaves the code step and activates the session", async () => {
    const view = await atCodeStep(" 424242 ");
    await run(view, "handleVerifyCode");
    expect(attempt.mfa.verifyEmailCode).toHaveBeenCalledWith({ code: "424242" });
    expect(view.result.current.pendingVerification).toBe(false);
    expect(view.result.current.verificationCode).toBe("");
    expect(instance.setActive).toHaveBeenCalledWith({ session: SESSION_ID });
  });

  it.each([
    ["success", undefined, null],
    ["a thrown string", "down", "Could not resend code"],
  ])("resend with %s", async (_name, thrown, message) => {
    const view = await atCodeStep();
    if (thrown) attempt.mfa.sendEmailCode.mockRejectedValue(thrown);
    await run(view, "handleResendCode");
    expect(view.result.current.errorMessage).toBe(message);
    expect(view.result.current.pendingVerification).toBe(true);
  });

  it.each([
    ["resolves", () => Promise.resolve({ error: null })],
    [
      "throws synchronously",
      () => {
        throw new Error("Cannot reset sign-in without a client.");
      },
    ],
    ["rejects", () => Promise.reject(new Error("x"))],
  ])("back to sign-in when reset %s", async (_name, reset) => {
    const view = await atCodeStep("12");
    attempt.reset.mockImplementation(reset);
    act(() => view.result.current.resetVerification());
    expect(view.result.current).toMatchObject({
      pendingVerification: false,
      verificationCode: "",
      errorMessage: null,
      identifier: "admin@terrix.test",
      password: "pw",
    });
    expect(attempt.reset).toHaveBeenCalledTimes(1);
  });

  it("never logs the password or the code, and the session id only shortened", async () => {
    const view = await atCodeStep("424242");
    act(() => view.result.current.setPassword("s3cret-pass"));
    await run(view, "handleSignIn");
    act(() => view.result.current.setVerificationCode("424242"));
    await run(view, "handleVerifyCode");
    const text = JSON.stringify(logs);
    expect(instance.setActive).toHaveBeenCalled();
    expect(text).not.toContain("s3cret-pass");
    expect(text).not.toContain("424242");
    expect(text).not.toContain(SESSION_ID);
    expect(logs).toContainEqual({ level: "info", args: ["[SignIn] Activating session:", "sess_2ab..."] });
  });
});

describe("completion and activation", () => {
  it("reports a complete attempt without a session", async () => {
    attempt = makeAttempt({ status: "complete", createdSessionId: null });
    clerkState.signIn = attempt;
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(view.result.current.errorMessage).toBe("Sign-in failed — no session was created.");
  });

  it.each([
    ["an Error", new Error("s"), "s"],
    ["a session-exists error", sessionExists, "Please sign in again."],
  ])("a failed activation with %s", async (_name, thrown, message) => {
    instance.setActive.mockRejectedValue(thrown);
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(logs).toContainEqual({ level: "error", args: ["[SignIn] setActive failed:", thrown] });
    expect(view.result.current.errorMessage).toBe(message);
  });

  it.each([
    [1, [{ session: SESSION_ID }, { organization: "org_1" }]],
    [0, [{ session: SESSION_ID }]],
    [2, [{ session: SESSION_ID }]],
  ])("with %i memberships", async (count, calls) => {
    instance.user!.getOrganizationMemberships.mockResolvedValue(memberships(count));
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(instance.setActive.mock.calls.map(([arg]) => arg)).toEqual(calls);
    expect(instance.user!.getOrganizationMemberships).toHaveBeenCalledWith({ initialPage: 1, pageSize: 20 });
    expect(view.result.current.errorMessage).toBeNull();
  });

  it("a failed membership listing still counts as signed in", async () => {
    instance.user!.getOrganizationMemberships.mockRejectedValue(new Error("offline"));
    const view = renderFlow();
    await run(view, "handleSignIn");
    expect(logged("info", "[SignIn] Org selection not needed")).toBe(true);
    expect(view.result.current.errorMessage).toBeNull();
    expect(instance.setActive).toHaveBeenCalledTimes(1);
  });
});

describe("sign-out while shown", () => {
  it("keeps the fields and the message while the SDK briefly reports no state", async () => {
    attempt.password.mockResolvedValue({ error: passwordError });
    const view = renderFlow();
    await run(view, "handleSignIn");
    clerkState.isSignedIn = undefined as unknown as boolean;
    view.rerender();
    clerkState.isSignedIn = false;
    view.rerender();
    expect(view.result.current).toMatchObject({
      identifier: "bob",
      password: "pw",
      errorMessage: "Incorrect password. Try again.",
    });
  });

  it("empties the fields and the message when isSignedIn turns false", async () => {
    clerkState.isSignedIn = true;
    const view = renderHook(() => useSignInFlow());
    act(() => {
      view.result.current.setIdentifier("bob");
      view.result.current.setPassword("pw");
      view.result.current.setVerificationCode("1");
    });
    clerkState.isSignedIn = false;
    view.rerender();
    expect(view.result.current).toMatchObject({
      identifier: "",
      password: "",
      verificationCode: "",
      pendingVerification: false,
      errorMessage: null,
    });
  });
});
