// @vitest-environment node
// Compiles the theme as the build does (the Tailwind compiler behind the Vite plug-in) and
// checks the emitted values and rule placement.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { compile } from "@tailwindcss/node";
import { describe, expect, it } from "vitest";

const source = readFileSync(resolve(import.meta.dirname, "theme.css"), "utf8");

async function build(candidates: string[]): Promise<string> {
  const compiler = await compile(source, { base: import.meta.dirname, onDependency() {} });
  return compiler.build(candidates);
}

// The text outside every @layer block: the rules that beat the utility classes.
function unlayered(css: string): string {
  let rest = "";
  let i = 0;
  while (i < css.length) {
    const start = css.indexOf("@layer", i);
    if (start < 0) {
      rest += css.slice(i);
      break;
    }
    rest += css.slice(i, start);
    const semicolon = css.indexOf(";", start);
    const brace = css.indexOf("{", start);
    if (brace < 0 || (semicolon >= 0 && semicolon < brace)) {
      i = semicolon + 1;
      continue;
    }
    let depth = 0;
    let j = brace;
    for (; j < css.length; j++) {
      if (css[j] === "{") depth++;
      if (css[j] === "}" && --depth === 0) break;
    }
    i = j + 1;
  }
  return rest;
}

const TOKENS: Record<string, string> = {
  background: "#fff",
  foreground: "#020817",
  card: "#fff",
  "card-foreground": "#020817",
  popover: "#fff",
  "popover-foreground": "#020817",
  primary: "#2563eb",
  "primary-foreground": "#f8fafc",
  secondary: "#f1f5f9",
  "secondary-foreground": "#0f172a",
  muted: "#f1f5f9",
  "muted-foreground": "#64748b",
  accent: "#f1f5f9",
  "accent-foreground": "#0f172a",
  destructive: "#ef4444",
  "destructive-foreground": "#f8fafc",
  border: "#e2e8f0",
  input: "#e2e8f0",
  ring: "#2563eb",
  sidebar: "#0f172a",
  "sidebar-foreground": "#f8fafc",
  "sidebar-accent": "#1e293b",
  "sidebar-accent-foreground": "#f8fafc",
  "blue-slate-50": "#f4f7fb",
  "blue-slate-100": "#e8eff7",
  "blue-slate-300": "#9cbcc9",
  "blue-slate-400": "#6b97a8",
  "blue-slate-500": "#477285",
  "blue-slate-600": "#355b6a",
  "blue-slate-700": "#2d4d5a",
  "blue-slate-800": "#27404a",
  "blue-slate-900": "#1f333b",
  "pale-sky-50": "#f4f8fb",
  "pale-sky-100": "#e8f1f8",
  "pale-sky-500": "#5c91dc",
  "pale-sky-600": "#3b74cc",
  "sand-dune-50": "#fbfaf0",
  "sand-dune-600": "#b18c48",
};

describe("theme", () => {
  it("emits every colour token and custom shade with its value", async () => {
    const css = await build(Object.keys(TOKENS).map((token) => `bg-${token}`));
    for (const [token, value] of Object.entries(TOKENS)) {
      expect(css).toContain(`--color-${token}: ${value};`);
      expect(css).toMatch(new RegExp(`\\.bg-${token} \\{\\s*background-color: var\\(--color-${token}\\);`));
    }
  });

  it.each([
    "bg-blue-slate-200",
    "text-pale-sky-300",
    "bg-sand-dune-100",
    "animate-in",
    "fade-in",
    "fade-in-0",
    "zoom-in-95",
    "prose-sm",
    "prose-slate",
    "dark:prose-invert",
    "peer",
  ])("%s sets nothing", async (name) => {
    const escaped = name.replace(/[:]/g, "\\:");
    expect(await build([name])).not.toContain(`.${escaped}`);
  });

  it("bare rounded uses --radius of 0.625rem; the font stack leads with Inter", async () => {
    const css = await build(["rounded", "font-sans"]);
    expect(css).toMatch(/\.rounded \{\s*border-radius: var\(--radius\);/);
    expect(css).toContain("--radius: 0.625rem;");
    expect(css).toContain('--font-sans: "Inter", system-ui, -apple-system, sans-serif;');
  });

  it("keeps the default border colour in the base layer, below the utilities", async () => {
    const css = await build(["border-input"]);
    expect(unlayered(css)).not.toContain("border-color: var(--color-border)");
    expect(css).toMatch(/@layer base \{[\s\S]*border-color: var\(--color-border\);/);
  });

  it("places the selection, focus, scroll-bar, number-input, prose and scroll-area rules outside the layers", async () => {
    const rest = unlayered(await build([]));
    for (const selector of [
      "::selection",
      ":focus-visible",
      "::-webkit-scrollbar",
      "::-webkit-scrollbar-thumb:hover",
      'input[type="number"]::-webkit-inner-spin-button',
      ".prose h2",
      ".prose h3",
      ".prose p",
      ".prose ul",
      ".prose li",
      "[data-radix-scroll-area-viewport]",
      "[data-radix-scroll-area-viewport]::-webkit-scrollbar",
    ]) {
      expect(rest).toMatch(new RegExp(`${selector.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}\\s*[{,]`));
    }
    expect(rest).toMatch(/:focus-visible \{\s*outline: 2px solid var\(--color-ring\);\s*outline-offset: 2px;/);
    expect(rest).toMatch(/::selection \{\s*background-color: #2563eb33;/);
  });

  it("wraps hover variants in a hover media query and gives the primary tint a fallback", async () => {
    const css = await build(["hover:bg-primary/90"]);
    expect(css).toContain("@media (hover: hover)");
    expect(css).toContain("#2563eb");
    expect(css).toContain("color-mix(in oklab, var(--color-primary) 90%, transparent)");
  });
});
