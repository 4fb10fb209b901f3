// The sidebar footer: who is signed in, and a pop-up with "Sign Out".
import { ChevronUp, LogOut } from "lucide-react";
import { useState } from "react";
import { flushSync } from "react-dom";
import { Tooltip, TooltipContent, TooltipTrigger, mergeClassNames } from "../../kit";
import { displayEmail, displayName, initials, type DisplayedUser } from "./userDisplay";

export interface UserMenuProps {
  collapsed: boolean;
  user: DisplayedUser | null | undefined;
  onSignOut: () => void;
}

const ROW_HOVER =
  "text-sidebar-foreground/70 transition-colors hover:bg-sidebar-accent/50 hover:text-sidebar-foreground";

function NameLines({ name, email, truncateName }: { name: string; email?: string; truncateName: boolean }) {
  return (
    <>
      <p className={mergeClassNames("text-xs font-semibold", truncateName && "truncate")}>{name}</p>
      {email && <p className="truncate text-[10px] text-sidebar-foreground/40">{email}</p>}
    </>
  );
}

export function UserMenu({ collapsed, user, onSignOut }: UserMenuProps) {
  const [open, setOpen] = useState(false);
  const name = displayName(user);
  const email = displayEmail(user);
  const toggle = () => setOpen((value) => !value);
  const avatar = (
    <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-primary text-[11px] font-bold text-primary-foreground">
      {initials(name)}
    </span>
  );

  if (collapsed) {
    return (
      <Tooltip delayDuration={300}>
        <TooltipTrigger asChild>
          <button
            type="button"
            aria-label={name}
            aria-expanded={false}
            onClick={toggle}
            className="flex w-full items-center justify-center px-2"
          >
            {avatar}
          </button>
        </TooltipTrigger>
        <TooltipContent side="right">{name}</TooltipContent>
      </Tooltip>
    );
  }

  return (
    <div className="relative">
      {open && (
        <>
          <div className="fixed inset-0 z-40" data-user-menu-overlay="" onClick={() => setOpen(false)} />
          <div className="absolute right-0 bottom-full left-0 z-50 mb-2 rounded-lg border border-sidebar-accent bg-sidebar p-1 shadow-lg">
            <div className="border-b border-sidebar-accent/50 px-3 py-2">
              <NameLines name={name} email={email} truncateName={false} />
            </div>
            <button
              type="button"
              onClick={() => {
                // The menu is gone from the screen before signing out starts.
                flushSync(() => setOpen(false));
                onSignOut();
              }}
              className={mergeClassNames(
                "flex w-full items-center gap-2 rounded-md px-3 py-2 text-xs font-medium",
                ROW_HOVER,
              )}
            >
              <LogOut className="h-3.5 w-3.5" />
              Sign Out
            </button>
          </div>
        </>
      )}
      <button
        type="button"
        aria-expanded={open}
        onClick={toggle}
        className={mergeClassNames("flex w-full items-center gap-3 rounded-md px-3 py-2", ROW_HOVER)}
      >
        {avatar}
        <div className="min-w-0 flex-1 text-left">
          <NameLines name={name} email={email} truncateName />
        </div>
        <ChevronUp className={mergeClassNames("h-4 w-4 shrink-0 transition-transform", open && "rotate-180")} />
      </button>
    </div>
  );
}
