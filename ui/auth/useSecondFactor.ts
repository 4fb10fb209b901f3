// The e-mail code second factor: sending the code, verifying it, sending it again, and the
// way back to the password card.
import type { RefObject } from "react";
import { getSignInErrorMessage } from "./signInErrors";
import { completeSignIn, type LiveSignIn } from "./signInSession";
import type { SignInForm } from "./useSignInForm";
import { signInLog } from "./signInLog";

export function useSecondFactor(form: SignInForm, live: RefObject<LiveSignIn>) {
  const showError = form.setErrorMessage;

  const sendCode = async () => {
    const attempt = live.current.attempt;
    if (!attempt) return;
    if (!attempt.supportedSecondFactors?.some((factor) => factor.strategy === "email_code")) {
      showError("Unsupported verification method.");
      return;
    }
    const { error } = await attempt.mfa.sendEmailCode();
    if (error) {
      showError(getSignInErrorMessage(error));
      return;
    }
    form.setPendingVerification(true);
    signInLog.info("MFA email code sent");
  };

  const verifyCode = async () => {
    const attempt = live.current.attempt;
    if (!attempt) return;
    const code = form.verificationCode.trim();
    if (code === "") {
      showError("Please enter the verification code.");
      return;
    }
    await form.runStep(
      async () => {
        signInLog.info("Verifying MFA code");
        const { error } = await attempt.mfa.verifyEmailCode({ code });
        if (error) {
          signInLog.warn("MFA verify error:", error);
          showError(getSignInErrorMessage(error));
          return;
        }
        const status = (live.current.attempt ?? attempt).status;
        signInLog.info("MFA verify status:", status);
        if (status !== "complete") {
          showError("Verification incomplete. Try again.");
          return;
        }
        form.setPendingVerification(false);
        form.setVerificationCode("");
        await completeSignIn(live, showError);
      },
      "Verification failed",
      (error) => signInLog.error("MFA verify error:", error),
    );
  };

  const resendCode = () => form.runStep(sendCode, "Could not resend code");

  const backToPassword = () => {
    form.setPendingVerification(false);
    form.setVerificationCode("");
    showError(null);
    try {
      void Promise.resolve(live.current.attempt?.reset()).catch(() => {});
    } catch {
      // reset() throws at once when the instance has no client; nothing to undo then.
    }
  };

  return { sendCode, verifyCode, resendCode, backToPassword };
}
