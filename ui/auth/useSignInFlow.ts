// State and steps of the sign-in form: password, the e-mail code second factor, session
// activation with automatic choice of a sole organisation, and recovery from a stale
// session. Every step ends as a message on the form; none of them rejects.
import { useAuth, useClerk, useSignIn } from "@clerk/react";
import { useLayoutEffect, useRef, useState } from "react";
import { clearSignInState } from "./clearSignInState";
import {
  getOptionalSignInErrorMessage,
  getSignInErrorMessage,
  isSessionExistsError,
  needsSecondFactor,
} from "./signInErrors";

type SignInAttempt = ReturnType<typeof useSignIn>["signIn"] | null | undefined;
type ClerkInstance = ReturnType<typeof useClerk>;

const MEMBERSHIP_PAGE_SIZE = 20;

const messageOf = (error: unknown, fallback: string) => (error instanceof Error ? error.message : fallback);

// Keeps the latest value of a render for steps that are still running.
function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

export function useSignInFlow() {
  const { signIn, fetchStatus } = useSignIn();
  const { isSignedIn } = useAuth();
  const clerk = useClerk();
  const [identifier, setIdentifier] = useState("");
  const [password, setPassword] = useState("");
  const [verificationCode, setVerificationCode] = useState("");
  const [pendingVerification, setPendingVerification] = useState(false);
  const [loading, setLoading] = useState(false);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const signInRef = useLatest<SignInAttempt>(signIn);
  const signedInRef = useLatest(Boolean(isSignedIn));
  const clerkRef = useLatest<ClerkInstance>(clerk);

  // A sign-out while the form is shown empties it (the first showing starts empty). The
  // SDK reports no state (undefined) for a moment while it switches sessions; that is no
  // sign-out, so it neither clears the form nor counts as the last known state.
  const [knownSignedIn, setKnownSignedIn] = useState(isSignedIn);
  if (isSignedIn !== undefined && knownSignedIn !== isSignedIn) {
    setKnownSignedIn(isSignedIn);
    if (!isSignedIn) {
      setIdentifier("");
      setPassword("");
      setVerificationCode("");
      setPendingVerification(false);
      setErrorMessage(null);
    }
  }

  const handleStaleSession = async () => {
    // A session with a pending task counts as signed out, so it is dropped as well:
    // otherwise every later press would meet the same "already signed in" answer.
    const instance = clerkRef.current;
    await clearSignInState(() => instance.signOut(), signInRef.current);
    setErrorMessage("Please sign in again.");
  };

  const activateSession = async (sessionId: string) => {
    const instance = clerkRef.current;
    console.info("[SignIn] Activating session:", `${sessionId.slice(0, 8)}...`);
    await instance.setActive({ session: sessionId });
    console.info("[SignIn] Session activated, isSignedIn should update");
    try {
      // Read from the instance: the page unmounts as soon as the session is active.
      const memberships = await instance.user!.getOrganizationMemberships({
        initialPage: 1,
        pageSize: MEMBERSHIP_PAGE_SIZE,
      });
      if (memberships.data.length === 1 && typeof instance.setActive === "function") {
        const organizationId = memberships.data[0].organization.id;
        console.info("[SignIn] Auto-selecting org:", organizationId);
        await instance.setActive({ organization: organizationId });
      }
    } catch {
      console.info("[SignIn] Org selection not needed");
    }
  };

  const completeSignIn = async () => {
    const attempt = signInRef.current;
    if (!attempt || signedInRef.current || attempt.status !== "complete") return;
    if (!attempt.createdSessionId) {
      setErrorMessage("Sign-in failed — no session was created.");
      return;
    }
    try {
      await activateSession(attempt.createdSessionId);
    } catch (error) {
      console.error("[SignIn] setActive failed:", error);
      if (isSessionExistsError(error)) await handleStaleSession();
      else setErrorMessage(getSignInErrorMessage(error));
    }
  };

  const sendSecondFactorCode = async (): Promise<boolean> => {
    const attempt = signInRef.current;
    if (!attempt) return false;
    if (!attempt.supportedSecondFactors?.some((factor) => factor.strategy === "email_code")) {
      setErrorMessage("Unsupported verification method.");
      return false;
    }
    const { error } = await attempt.mfa.sendEmailCode();
    if (error) {
      setErrorMessage(getSignInErrorMessage(error));
      return false;
    }
    setPendingVerification(true);
    console.info("[SignIn] MFA email code sent");
    return true;
  };

  const handleSignIn = async () => {
    const attempt = signInRef.current;
    if (!attempt || signedInRef.current) return;
    const username = identifier.trim();
    if (username === "" || password === "") {
      setErrorMessage("Please enter your username and password.");
      return;
    }
    setLoading(true);
    setErrorMessage(null);
    try {
      console.info("[SignIn] Attempting sign-in for:", username);
      const { error } = await attempt.password({ identifier: username, password });
      if (error) {
        console.warn("[SignIn] password error:", error);
        if (isSessionExistsError(error)) await handleStaleSession();
        else setErrorMessage(getOptionalSignInErrorMessage(error));
        return;
      }
      const status = (signInRef.current ?? attempt).status;
      console.info("[SignIn] Sign-in status:", status);
      if (status === "complete") await completeSignIn();
      else if (needsSecondFactor(status)) await sendSecondFactorCode();
      else setErrorMessage(`Sign in could not be completed (${status ?? "unknown"}).`);
    } catch (error) {
      console.error("[SignIn] Unexpected error:", error);
      setErrorMessage(messageOf(error, "An unexpected error occurred"));
    } finally {
      setLoading(false);
    }
  };

  const handleVerifyCode = async () => {
    const attempt = signInRef.current;
    if (!attempt) return;
    const code = verificationCode.trim();
    if (code === "") {
      setErrorMessage("Please enter the verification code.");
      return;
    }
    setLoading(true);
    setErrorMessage(null);
    console.info("[SignIn] Verifying MFA code");
    try {
      const { error } = await attempt.mfa.verifyEmailCode({ code });
      if (error) {
        console.warn("[SignIn] MFA verify error:", error);
        setErrorMessage(getSignInErrorMessage(error));
        return;
      }
      const status = (signInRef.current ?? attempt).status;
      console.info("[SignIn] MFA verify status:", status);
      if (status === "complete") {
        setPendingVerification(false);
        setVerificationCode("");
        await completeSignIn();
      } else {
        setErrorMessage("Verification incomplete. Try again.");
      }
    } catch (error) {
      console.error("[SignIn] MFA verify error:", error);
      setErrorMessage(messageOf(error, "Verification failed"));
    } finally {
      setLoading(false);
    }
  };

  const handleResendCode = async () => {
    setLoading(true);
    setErrorMessage(null);
    try {
      await sendSecondFactorCode();
    } catch (error) {
      setErrorMessage(messageOf(error, "Could not resend code"));
    } finally {
      setLoading(false);
    }
  };

  const resetVerification = () => {
    setPendingVerification(false);
    setVerificationCode("");
    setErrorMessage(null);
    try {
      void Promise.resolve(signInRef.current?.reset()).catch(() => {});
    } catch {
      // reset() throws at once when the instance has no client; nothing to undo then.
    }
  };

  return {
    identifier,
    setIdentifier,
    password,
    setPassword,
    verificationCode,
    setVerificationCode,
    pendingVerification,
    loading,
    fetchStatus,
    errorMessage,
    handleSignIn,
    handleVerifyCode,
    handleResendCode,
    resetVerification,
  };
}
