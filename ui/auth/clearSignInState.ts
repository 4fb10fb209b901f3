// Drops a half-finished sign-in attempt and the client's session so the form can start afresh.

interface ResettableAttempt {
  reset: () => unknown;
}

async function settle(step: () => unknown): Promise<void> {
  try {
    await step();
  } catch {
    // Either half may fail (no client yet, network down); the other still runs.
  }
}

export async function clearSignInState(signOut: () => unknown, signIn?: ResettableAttempt | null): Promise<void> {
  if (signIn) await settle(() => signIn.reset());
  await settle(signOut);
}
