// The sidebar's two fixed lists of entries, in the order they are shown.
import { ChartColumn, LayoutDashboard, Newspaper, Settings, Shield, Volume2, Zap, type LucideIcon } from "lucide-react";

export interface NavItem {
  title: string;
  href: string;
  icon: LucideIcon;
  adminOnly?: boolean;
}

export const PRACTICE_NAV_ITEMS: readonly NavItem[] = [
  { title: "Dashboard", href: "/", icon: LayoutDashboard },
  { title: "Listening", href: "/listening", icon: Volume2 },
  { title: "Flash", href: "/flash", icon: Zap },
  { title: "Progress", href: "/progress", icon: ChartColumn },
];

export const MORE_NAV_ITEMS: readonly NavItem[] = [
  { title: "Updates", href: "/updates", icon: Newspaper },
  { title: "Admin", href: "/admin", icon: Shield, adminOnly: true },
  { title: "Settings", href: "/settings", icon: Settings },
];
