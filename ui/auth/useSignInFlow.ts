// The sign-in form's flow: the password step, then the e-mail code second factor when the
// service asks for one, then session activation. Every step ends as a message on the form;
// none of them rejects.
import { useAuth, useClerk, useSignIn } from "@clerk/react";
import { useLayoutEffect, useRef } from "react";
import { getOptionalSignInErrorMessage, isSessionExistsError, needsSecondFactor } from "./signInErrors";
import { completeSignIn, dropStaleSession, type LiveSignIn } from "./signInSession";
import { useSecondFactor } from "./useSecondFactor";
import { useSignInForm } from "./useSignInForm";
import { signInLog } from "./signInLog";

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
  const form = useSignInForm(isSignedIn);
  const live = useLatest<LiveSignIn>({ attempt: signIn, signedIn: Boolean(isSignedIn), clerk });
  const secondFactor = useSecondFactor(form, live);
  const showError = form.setErrorMessage;

  const handleSignIn = async () => {
    const attempt = live.current.attempt;
    if (!attempt || live.current.signedIn) return;
    const username = form.identifier.trim();
    const { password } = form;
    if (username === "" || password === "") {
      showError("Please enter your username and password.");
      return;
    }
    await form.runStep(
      async () => {
        signInLog.info("Attempting sign-in for:", username);
        const { error } = await attempt.password({ identifier: username, password });
        if (error) {
          signInLog.warn("password error:", error);
          if (isSessionExistsError(error)) await dropStaleSession(live, showError);
          else showError(getOptionalSignInErrorMessage(error));
          return;
        }
        const status = (live.current.attempt ?? attempt).status;
        signInLog.info("Sign-in status:", status);
        if (status === "complete") await completeSignIn(live, showError);
        else if (needsSecondFactor(status)) await secondFactor.sendCode();
        else showError(`Sign in could not be completed (${status ?? "unknown"}).`);
      },
      "An unexpected error occurred",
      (error) => signInLog.error("Unexpected error:", error),
    );
  };

  return {
    identifier: form.identifier,
    setIdentifier: form.setIdentifier,
    password: form.password,
    setPassword: form.setPassword,
    verificationCode: form.verificationCode,
    setVerificationCode: form.setVerificationCode,
    pendingVerification: form.pendingVerification,
    loading: form.loading,
    fetchStatus,
    errorMessage: form.errorMessage,
    handleSignIn,
    handleVerifyCode: secondFactor.verifyCode,
    handleResendCode: secondFactor.resendCode,
    resetVerification: secondFactor.backToPassword,
  };
}
