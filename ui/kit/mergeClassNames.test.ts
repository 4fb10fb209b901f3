// @vitest-environment node
import { describe, expect, it } from "vitest";
import { mergeClassNames } from "./mergeClassNames";

const BUTTON_BASE =
  "inline-flex items-center justify-center whitespace-nowrap rounded-md text-sm font-medium ring-offset-background transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 disabled:pointer-events-none disabled:opacity-50 cursor-pointer";
const GHOST = "hover:bg-accent hover:text-accent-foreground";
const ICON = "h-10 w-10";
const COLLAPSE = "ml-auto h-8 w-8 text-sidebar-foreground hover:bg-sidebar-accent";

describe("mergeClassNames", () => {
  it.each([
    {
      name: "default button with a blue-slate fill",
      inputs: [
        BUTTON_BASE,
        "bg-primary text-primary-foreground hover:bg-primary/90",
        "h-10 px-4 py-2",
        "w-full bg-blue-slate-500 hover:bg-blue-slate-600",
      ],
      present: ["text-primary-foreground", "bg-blue-slate-500", "hover:bg-blue-slate-600", "w-full"],
      absent: ["bg-primary", "hover:bg-primary/90"],
    },
    {
      name: "collapse button as the layout writes it",
      inputs: [BUTTON_BASE, GHOST, ICON, COLLAPSE],
      present: ["hover:text-accent-foreground", "hover:bg-sidebar-accent", "h-8", "w-8", "text-sidebar-foreground"],
      absent: ["hover:bg-accent", "h-10", "w-10"],
    },
    {
      name: "collapse button with the readable hover colour",
      inputs: [BUTTON_BASE, GHOST, ICON, `${COLLAPSE} hover:text-sidebar-foreground`],
      present: ["hover:text-sidebar-foreground", "hover:bg-sidebar-accent"],
      absent: ["hover:text-accent-foreground"],
    },
    {
      name: "card header laid out as a row",
      inputs: ["flex flex-col space-y-1.5 p-6", "flex-row items-center justify-between pb-2"],
      present: ["flex", "flex-row", "p-6", "pb-2", "space-y-1.5"],
      absent: ["flex-col"],
    },
    {
      name: "card in red",
      inputs: ["rounded-lg border bg-card text-card-foreground shadow-sm", "border-red-200 bg-red-50"],
      present: ["border", "border-red-200", "bg-red-50"],
      absent: ["bg-card"],
    },
  ])("$name", ({ inputs, present, absent }) => {
    const classes = mergeClassNames(...inputs).split(" ");
    for (const c of present) expect(classes).toContain(c);
    for (const c of absent) expect(classes).not.toContain(c);
  });

  it.each([
    ["p-6 pt-0", "space-y-5 p-5", "space-y-5 p-5"],
    ["p-6 pt-0", "space-y-3 px-6 pb-6", "p-6 pt-0 space-y-3 px-6 pb-6"],
    ["p-6 pt-0", "pt-0", "p-6 pt-0"],
    ["text-2xl font-semibold leading-none tracking-tight", "text-lg", "font-semibold tracking-tight text-lg"],
    ["text-2xl font-semibold leading-none tracking-tight", "text-base", "font-semibold tracking-tight text-base"],
    [
      "text-center text-sm text-muted-foreground",
      "text-[10px] text-blue-slate-600",
      "text-center text-[10px] text-blue-slate-600",
    ],
    ["p-6", "unknown-class p-2", "unknown-class p-2"],
  ])("%s + %s gives %s", (base, extra, expected) => {
    expect(mergeClassNames(base, extra)).toBe(expected);
  });

  it("joins text, numbers, nested lists and records and drops falsy values", () => {
    expect(mergeClassNames(["a", ["b", ["c"]]], { d: true, e: 0, f: "", g: null }, 0, "", false, 5)).toBe("a b c d 5");
    expect(mergeClassNames(true, null, undefined)).toBe("");
  });
});
