// The sign-in form's own state: the fields, the code step flag, the one message and the
// loading flag, emptied when the student signs out while the form is shown.
import { useState } from "react";

const messageOf = (error: unknown, fallback: string) => (error instanceof Error ? error.message : fallback);

export function useSignInForm(isSignedIn: boolean | undefined) {
  const [identifier, setIdentifier] = useState("");
  const [password, setPassword] = useState("");
  const [verificationCode, setVerificationCode] = useState("");
  const [pendingVerification, setPendingVerification] = useState(false);
  const [loading, setLoading] = useState(false);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);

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

  // One press of a button: loading while the step runs, the last message cleared first, and
  // a throw shown as its message (or the fallback) instead of rejecting.
  async function runStep(step: () => Promise<void>, fallback: string, onThrow?: (error: unknown) => void) {
    setLoading(true);
    setErrorMessage(null);
    try {
      await step();
    } catch (error) {
      onThrow?.(error);
      setErrorMessage(messageOf(error, fallback));
    } finally {
      setLoading(false);
    }
  }

  return {
    identifier,
    setIdentifier,
    password,
    setPassword,
    verificationCode,
    setVerificationCode,
    pendingVerification,
    setPendingVerification,
    loading,
    errorMessage,
    setErrorMessage,
    runStep,
  };
}

export type SignInForm = ReturnType<typeof useSignInForm>;
