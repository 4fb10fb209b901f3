// Signs a demo account in through the real sign-in page.
import { findByText, waitForText, waitUntil, type RunningApp } from "./app";

export async function signIn(app: RunningApp, username: string, password: string, code?: string): Promise<void> {
  const { session } = app;
  await waitUntil(async () => (await session.url()).endsWith("/sign-in"), 30000, "the sign-in page");
  const identifier = await waitUntil(() => session.find("#identifier"), 15000, "the username field");
  await session.type(identifier, username);
  await session.type(await session.find("#password"), password);
  await session.click(await findByText(session, "button", "Sign in"));
  if (code) {
    const field = await waitUntil(() => session.find("#code"), 15000, "the code field");
    await session.type(field, code);
    await session.click(await findByText(session, "button", "Verify"));
  }
  await waitUntil(async () => !(await session.url()).endsWith("/sign-in"), 30000, "leaving the sign-in page");
  await waitForText(session, "Dashboard");
}
