// Which sidebar entries show and which one is active.
import type { NavItem } from "./navItems";

// "/" only on exactly "/"; any other entry on a plain, case-sensitive prefix.
export function isActiveItem(href: string, pathname: string): boolean {
  return href === "/" ? pathname === "/" : pathname.startsWith(href);
}

export function visibleItems(items: readonly NavItem[], orgRole: string | null | undefined): NavItem[] {
  return items.filter((item) => !item.adminOnly || orgRole === "org:admin");
}
