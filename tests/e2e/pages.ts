// Moves around the signed-in application as a user does: past the first-run dialog
// and through the sidebar.
import { clickText, waitUntil, type RunningApp } from "./app";

export const pathname = (app: RunningApp) => app.session.execute<string>("return location.pathname;");

export async function skipOnboarding(app: RunningApp): Promise<void> {
  await waitUntil(
    () => app.session.execute<boolean>("return !!document.querySelector('[role=dialog]');"),
    30000,
    "the first-run dialog",
  );
  await clickText(app.session, "Skip");
  await waitUntil(
    () => app.session.execute<boolean>("return !document.querySelector('[role=dialog]');"),
    15000,
    "the first-run dialog to close",
  );
}

// A sidebar entry by its title; a script click, so its tooltip layer is not in the way.
export async function openFromSidebar(app: RunningApp, title: string, path: string): Promise<void> {
  const found = await app.session.execute<boolean>(
    `const entry = [...document.querySelectorAll("aside a, aside button")].find((el) => el.innerText.trim() === arguments[0]);
     entry?.click();
     return !!entry;`,
    [title],
  );
  if (!found) throw new Error(`no sidebar entry "${title}"`);
  await waitUntil(async () => (await pathname(app)) === path, 15000, `${path} after "${title}"`);
}
