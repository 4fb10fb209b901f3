// The page's one busy flag: it covers the four actions that write (send, save, editor save,
// publish), whose buttons stay disabled while any of them runs.
import { useState } from "react";

export type RunBusy = (action: () => Promise<void>) => Promise<void>;

export function useBusy(): { busy: boolean; runBusy: RunBusy } {
  const [busy, setBusy] = useState(false);
  async function runBusy(action: () => Promise<void>) {
    setBusy(true);
    try {
      await action();
    } finally {
      setBusy(false);
    }
  }
  return { busy, runBusy };
}
