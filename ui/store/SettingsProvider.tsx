// Shares the user's settings with the whole UI. Loads them once on mount; writes go to the
// database first and reach the state only when they were stored. A failed write rejects.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { consoleLogger } from "../host/consoleLog";
import { DEFAULT_SETTINGS, loadSettings, resetSettings, saveSetting, settingValue } from "./settings";
import type { SettingsContextValue, UserSettings } from "./types";

const log = consoleLogger("[Settings]");

const SettingsContext = createContext<SettingsContextValue | null>(null);

export function SettingsProvider({ children }: { children: ReactNode }) {
  const [settings, setSettings] = useState<UserSettings>(() => ({ ...DEFAULT_SETTINGS }));
  const [loading, setLoading] = useState(true);

  // `loading` is already true when the provider mounts, so the first load needs no flag change.
  const loadIntoState = useCallback(async () => {
    try {
      setSettings(await loadSettings());
    } finally {
      setLoading(false);
    }
  }, []);

  const reloadSettings = useCallback(async () => {
    setLoading(true);
    await loadIntoState();
  }, [loadIntoState]);

  const setSetting = useCallback(async (key: string, value: string) => {
    await saveSetting(key, value);
    setSettings((current) => ({ ...current, [key]: settingValue(key, value) }));
  }, []);

  const resetToDefaults = useCallback(async () => {
    setSettings(await resetSettings());
  }, []);

  useEffect(() => {
    loadIntoState().catch((error: unknown) => {
      log.error("Failed to load settings:", error);
    });
  }, [loadIntoState]);

  const value = useMemo(
    () => ({ settings, loading, setSetting, reloadSettings, resetToDefaults }),
    [settings, loading, setSetting, reloadSettings, resetToDefaults],
  );
  return <SettingsContext.Provider value={value}>{children}</SettingsContext.Provider>;
}

export function useSettings(): SettingsContextValue {
  const value = useContext(SettingsContext);
  if (!value) throw new Error("useSettings must be used within SettingsProvider");
  return value;
}
