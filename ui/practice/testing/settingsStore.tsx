// Renders practice views under the real settings provider over a fresh in-memory store, with
// chosen stored values, and waits for the settings' first load where asked.
import { render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { expect } from "vitest";
import { SettingsProvider, getDatabase, useSettings } from "../../store";
import { freshStore } from "../../store/testing/store";

export async function storeSettings(values: Record<string, string>): Promise<void> {
  freshStore();
  const db = await getDatabase();
  for (const [key, value] of Object.entries(values)) {
    await db.execAsync("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)", [key, value]);
  }
}

function WhenLoaded({ children }: { children: ReactNode }) {
  const { loading } = useSettings();
  return loading ? <p>settings loading</p> : children;
}

// Mounts `children` only once the stored settings have loaded, as the practice pages do.
export async function renderWithSettings(children: ReactNode, values: Record<string, string> = {}) {
  await storeSettings(values);
  const view = render(
    <SettingsProvider>
      <WhenLoaded>{children}</WhenLoaded>
    </SettingsProvider>,
  );
  await waitFor(() => expect(screen.queryByText("settings loading")).toBeNull());
  return view;
}

// Renders under the provider without waiting, for views that gate on the load themselves.
export async function renderUnderSettings(children: ReactNode, values: Record<string, string> = {}) {
  await storeSettings(values);
  return render(<SettingsProvider>{children}</SettingsProvider>);
}
