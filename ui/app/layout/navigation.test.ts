import { describe, expect, it } from "vitest";
import { MORE_NAV_ITEMS, PRACTICE_NAV_ITEMS } from "./navItems";
import { isActiveItem, visibleItems } from "./navigation";

const ALL = [...PRACTICE_NAV_ITEMS, ...MORE_NAV_ITEMS];

describe("isActiveItem", () => {
  it.each([
    ["/", ["/"]],
    ["/x", []],
    ["/progress", ["/progress"]],
    ["/progress/session/12", ["/progress"]],
    ["/Settings", []],
    ["/settings/", ["/settings"]],
    ["/admin", ["/admin"]],
  ])("on %s only %j is active", (pathname, expected) => {
    expect(ALL.filter((item) => isActiveItem(item.href, pathname)).map((item) => item.href)).toEqual(expected);
  });
});

describe("visibleItems", () => {
  it.each([
    ["org:admin", ["Dashboard", "Listening", "Flash", "Progress", "Updates", "Admin", "Settings"]],
    ["org:member", ["Dashboard", "Listening", "Flash", "Progress", "Updates", "Settings"]],
    [undefined, ["Dashboard", "Listening", "Flash", "Progress", "Updates", "Settings"]],
    ["ORG:ADMIN", ["Dashboard", "Listening", "Flash", "Progress", "Updates", "Settings"]],
  ])("role %s sees %j", (role, titles) => {
    const shown = [...visibleItems(PRACTICE_NAV_ITEMS, role), ...visibleItems(MORE_NAV_ITEMS, role)];
    expect(shown.map((item) => item.title)).toEqual(titles);
  });
});
