// The signed-in frame: collapsible dark sidebar (brand, entries, user menu) and the
// scrolling main column where the current page renders.
import { useAuth, useUser } from "@clerk/react";
import { useState } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { Button, ScrollArea, mergeClassNames } from "../../kit";
import { CollapseIcon } from "./CollapseIcon";
import { NavEntry } from "./NavEntry";
import { MORE_NAV_ITEMS, PRACTICE_NAV_ITEMS, type NavItem } from "./navItems";
import { isActiveItem, visibleItems } from "./navigation";
import { UserMenu } from "./UserMenu";

const SECTIONS: readonly { label: string; items: readonly NavItem[]; spaced: boolean }[] = [
  { label: "Practice", items: PRACTICE_NAV_ITEMS, spaced: false },
  { label: "More", items: MORE_NAV_ITEMS, spaced: true },
];

export function AppLayout() {
  const [collapsed, setCollapsed] = useState(false);
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const { signOut, orgRole } = useAuth();
  const { user } = useUser();

  const onSignOut = () => {
    // The SDK rejects on non-network failures; the route guard handles what follows.
    signOut().catch(() => {});
  };

  return (
    <div className="flex h-screen overflow-hidden bg-background">
      <aside
        className={mergeClassNames(
          "flex h-full shrink-0 flex-col border-r border-border bg-sidebar text-sidebar-foreground transition-[width] duration-200",
          collapsed ? "w-[68px]" : "w-[240px]",
        )}
      >
        <div
          className={mergeClassNames(
            "flex h-14 shrink-0 items-center border-b border-sidebar-accent",
            collapsed ? "justify-center px-1" : "px-4",
          )}
        >
          {collapsed ? (
            <button
              type="button"
              aria-label="Expand sidebar"
              onClick={() => setCollapsed(false)}
              className="transition-opacity hover:opacity-80"
            >
              <img src="/images/icon.png" alt="Calvorin TERRIX" className="h-10 w-10" />
            </button>
          ) : (
            <>
              <span className="text-lg font-bold tracking-tight">
                Calvorin <span className="text-blue-400">TERRIX</span>
              </span>
              <Button
                variant="ghost"
                size="icon"
                aria-label="Collapse sidebar"
                className="ml-auto h-8 w-8 text-sidebar-foreground hover:bg-sidebar-accent hover:text-sidebar-foreground"
                onClick={() => setCollapsed(true)}
              >
                <CollapseIcon />
              </Button>
            </>
          )}
        </div>
        <ScrollArea className="min-h-0 flex-1">
          <nav className="flex flex-col gap-1 px-3 py-4">
            {SECTIONS.map(({ label, items, spaced }) => [
              <div key={label} className={mergeClassNames("px-3 pb-2", spaced && "pt-4")}>
                {!collapsed && (
                  <p className="text-xs font-semibold tracking-wider text-sidebar-foreground/50 uppercase">{label}</p>
                )}
              </div>,
              ...visibleItems(items, orgRole).map((item) => (
                <NavEntry
                  key={item.href}
                  item={item}
                  collapsed={collapsed}
                  active={isActiveItem(item.href, pathname)}
                  onChoose={() => navigate(item.href)}
                />
              )),
            ])}
          </nav>
        </ScrollArea>
        <div className="shrink-0 border-t border-sidebar-accent p-3">
          <UserMenu collapsed={collapsed} user={user} onSignOut={onSignOut} />
        </div>
      </aside>
      <main className="h-full min-w-0 flex-1">
        <ScrollArea className="h-full">
          <div className="mx-auto max-w-4xl p-6">
            <Outlet />
          </div>
        </ScrollArea>
      </main>
    </div>
  );
}
