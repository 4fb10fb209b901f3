// One field of the set-up form: a label, a hint and a row of choice buttons.
import type { ReactNode } from "react";

export interface SetupFieldProps {
  label: string;
  hint: string;
  wrap?: boolean;
  children: ReactNode;
}

export function SetupField({ label, hint, wrap = true, children }: SetupFieldProps) {
  return (
    <div role="group" aria-label={label}>
      <p className="text-sm font-semibold">{label}</p>
      <p className="text-xs text-muted-foreground">{hint}</p>
      <div className={`mt-2 flex gap-2 ${wrap ? "flex-wrap" : "flex-nowrap"}`}>{children}</div>
    </div>
  );
}
