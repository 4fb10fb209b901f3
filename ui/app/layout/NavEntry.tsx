// One sidebar entry: a button that opens its page, with a tooltip while collapsed.
import { Tooltip, TooltipContent, TooltipTrigger, mergeClassNames } from "../../kit";
import type { NavItem } from "./navItems";

export interface NavEntryProps {
  item: NavItem;
  collapsed: boolean;
  active: boolean;
  onChoose: () => void;
}

export function NavEntry({ item, collapsed, active, onChoose }: NavEntryProps) {
  const Icon = item.icon;
  return (
    <Tooltip delayDuration={300}>
      <TooltipTrigger asChild>
        <button
          type="button"
          onClick={onChoose}
          aria-label={collapsed ? item.title : undefined}
          aria-current={active ? "page" : undefined}
          className={mergeClassNames(
            "flex w-full items-center gap-3 rounded-md px-3 py-2 text-sm font-medium transition-colors",
            active
              ? "bg-sidebar-accent text-sidebar-accent-foreground"
              : "text-sidebar-foreground/70 hover:bg-sidebar-accent/50 hover:text-sidebar-foreground",
            collapsed && "justify-center px-2",
          )}
        >
          <Icon className="h-5 w-5 shrink-0" />
          {!collapsed && <span>{item.title}</span>}
        </button>
      </TooltipTrigger>
      {collapsed && <TooltipContent side="right">{item.title}</TooltipContent>}
    </Tooltip>
  );
}
