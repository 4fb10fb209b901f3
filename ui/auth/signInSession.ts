// The end of a sign-in: activating the created session (and the organisation, when the
// student belongs to exactly one), and dropping a stale session the service still holds.
// Both end as a message on the form; neither rejects.
import type { useClerk, useSignIn } from "@clerk/react";
import type { RefObject } from "react";
import { clearSignInState } from "./clearSignInState";
import { getSignInErrorMessage, isSessionExistsError } from "./signInErrors";
import { signInLog } from "./signInLog";

export type SignInAttempt = ReturnType<typeof useSignIn>["signIn"] | null | undefined;

// What the latest render saw, read by steps that are still running.
export interface LiveSignIn {
  attempt: SignInAttempt;
  signedIn: boolean;
  clerk: ReturnType<typeof useClerk>;
}
type Live = RefObject<LiveSignIn>;

type ShowError = (message: string) => void;

const MEMBERSHIP_PAGE_SIZE = 20;

export async function dropStaleSession(live: Live, showError: ShowError): Promise<void> {
  // A session with a pending task counts as signed out, so it is dropped as well:
  // otherwise every later press would meet the same "already signed in" answer.
  const { clerk, attempt } = live.current;
  await clearSignInState(() => clerk.signOut(), attempt);
  showError("Please sign in again.");
}

async function activateSession(live: Live, sessionId: string): Promise<void> {
  const instance = live.current.clerk;
  signInLog.info("Activating session:", `${sessionId.slice(0, 8)}...`);
  await instance.setActive({ session: sessionId });
  signInLog.info("Session activated, isSignedIn should update");
  try {
    // Read from the instance: the page unmounts as soon as the session is active.
    const memberships = await instance.user!.getOrganizationMemberships({
      initialPage: 1,
      pageSize: MEMBERSHIP_PAGE_SIZE,
    });
    if (memberships.data.length === 1 && typeof instance.setActive === "function") {
      const organizationId = memberships.data[0].organization.id;
      signInLog.info("Auto-selecting org:", organizationId);
      await instance.setActive({ organization: organizationId });
    }
  } catch {
    signInLog.info("Org selection not needed");
  }
}

export async function completeSignIn(live: Live, showError: ShowError): Promise<void> {
  const { attempt, signedIn } = live.current;
  if (!attempt || signedIn || attempt.status !== "complete") return;
  if (!attempt.createdSessionId) {
    showError("Sign-in failed — no session was created.");
    return;
  }
  try {
    await activateSession(live, attempt.createdSessionId);
  } catch (error) {
    signInLog.error("setActive failed:", error);
    if (isSessionExistsError(error)) await dropStaleSession(live, showError);
    else showError(getSignInErrorMessage(error));
  }
}
