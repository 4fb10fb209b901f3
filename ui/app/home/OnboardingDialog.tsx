// The four-step first-run introduction. It only moves forward; finishing stores that it
// was seen. Drawn over the whole window, with the page behind it made inert.
import { useEffect, useId, useState } from "react";
import { createPortal } from "react-dom";
import { Button, mergeClassNames } from "../../kit";
import { ONBOARDING_STEPS } from "./onboardingSteps";

export interface OnboardingDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  setSetting: (key: string, value: string) => Promise<void>;
}

export function OnboardingDialog({ open, onOpenChange, setSetting }: OnboardingDialogProps) {
  const [index, setIndex] = useState(0);
  const titleId = useId();
  const bodyId = useId();

  useEffect(() => {
    const root = document.getElementById("root");
    if (!open || !root) return;
    root.inert = true;
    return () => {
      root.inert = false;
    };
  }, [open]);

  if (!open) return null;

  const step = ONBOARDING_STEPS[index];
  const last = index === ONBOARDING_STEPS.length - 1;
  const Icon = step.icon;

  const finish = async () => {
    // A failed write stays silent: the dialog closes and returns at the next visit.
    await setSetting("onboarding_completed", "true").catch(() => {});
    onOpenChange(false);
    setIndex(0);
  };

  return createPortal(
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-background/80 backdrop-blur-sm">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={bodyId}
        className="mx-4 w-full max-w-md rounded-2xl border border-border bg-card p-8 shadow-lg"
      >
        <div className="mb-6 flex items-center justify-between">
          <div className="flex gap-2" aria-hidden="true">
            {ONBOARDING_STEPS.map((entry, position) => (
              <span
                key={entry.id}
                className={mergeClassNames(
                  "h-2 rounded-full transition-all",
                  position === index ? "w-5 bg-primary" : "w-2 bg-muted",
                )}
              />
            ))}
          </div>
          {!last && (
            <button
              type="button"
              onClick={finish}
              className="text-sm font-medium text-muted-foreground hover:text-foreground"
            >
              Skip
            </button>
          )}
        </div>
        <div className="mx-auto mb-6 flex h-20 w-20 items-center justify-center rounded-2xl bg-primary/10">
          <Icon className="h-10 w-10 text-primary" />
        </div>
        <div className="mb-8 space-y-3 text-center">
          <h2 id={titleId} className="text-xl font-bold">
            {step.title}
          </h2>
          <p id={bodyId} className="text-sm leading-relaxed text-muted-foreground">
            {step.body}
          </p>
        </div>
        <Button size="lg" className="w-full" onClick={last ? finish : () => setIndex(index + 1)}>
          {last ? "Get Started" : "Next"}
        </Button>
      </div>
    </div>,
    document.body,
  );
}
