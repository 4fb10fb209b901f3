// UI build: ui/ is the root; the build profile (config/<profile>.env) supplies the
// VITE_* values, the same file the native build reads.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { defineConfig } from "vite";

const root = import.meta.dirname;

export function readProfile(profile: string): Record<string, string> {
  const text = readFileSync(resolve(root, "config", `${profile}.env`), "utf8");
  const values: Record<string, string> = {};
  for (const line of text.split("\n")) {
    const match = /^([A-Z_]+)=(.*)$/.exec(line);
    if (match) values[match[1]] = match[2];
  }
  return values;
}

const profile = process.env.TERRIX_PROFILE ?? "test";
const viteValues = Object.fromEntries(
  Object.entries(readProfile(profile))
    .filter(([key]) => key.startsWith("VITE_"))
    .map(([key, value]) => [`import.meta.env.${key}`, JSON.stringify(value)]),
);

// The page shell names the web-font hosts of the profile as %FONT_STYLE_HOST% and %FONT_FILE_HOST%.
const fontHosts = {
  name: "terrix-font-hosts",
  transformIndexHtml: {
    order: "pre" as const,
    handler: (html: string) =>
      html.replace(/%(FONT_STYLE_HOST|FONT_FILE_HOST)%/g, (_, key: string) => readProfile(profile)[key] ?? ""),
  },
};

export default defineConfig({
  root: resolve(root, "ui"),
  publicDir: resolve(root, "ui/public"),
  plugins: [react(), tailwindcss(), fontHosts],
  define: viteValues,
  server: { port: 1420, strictPort: true },
  build: {
    outDir: process.env.TERRIX_DIST ?? resolve(root, "dist"),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
  },
});
