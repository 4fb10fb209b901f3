// Full-window screen while the sign-in state loads; after 5 s it offers a page reload.
import { useEffect, useState } from "react";
import { Spinner } from "../kit";

export const STALE_HINT_DELAY_MS = 5000;

export function SessionLoadingScreen() {
  const [showHint, setShowHint] = useState(false);

  useEffect(() => {
    const timer = setTimeout(() => setShowHint(true), STALE_HINT_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  return (
    <div className="flex min-h-screen w-full items-center justify-center bg-background">
      <div className="flex flex-col items-center gap-4">
        <Spinner />
        <p className="text-sm text-muted-foreground">Loading your session...</p>
        {showHint && (
          <div className="flex flex-col items-center gap-2">
            <p className="max-w-[320px] text-center text-xs text-muted-foreground">
              Taking too long? Your session may be stale.
            </p>
            <button
              type="button"
              className="rounded-md bg-destructive px-4 py-2 text-sm font-semibold text-destructive-foreground hover:bg-destructive/90"
              onClick={() => window.location.reload()}
            >
              Reload App
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
