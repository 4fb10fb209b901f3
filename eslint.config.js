// Lint for ui/: TypeScript and React hook rules, one file-naming style, and the import
// direction of the folders (kit and host import no feature; features meet only through
// each other's index.ts; app composes them).
import js from "@eslint/js";
import globals from "globals";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";
import importDirection from "./ui/lint/importDirection.js";

export default tseslint.config(
  { ignores: ["dist/**", "build/**", "node_modules/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["ui/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks, terrix: importDirection },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "terrix/import-direction": "error",
      "terrix/file-name": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  {
    // Node scripts and suites; the end-to-end suites also hand functions to the page.
    files: ["tests/**/*.{js,mjs,ts}", "scripts/**/*.{js,mjs}"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
    rules: { "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }] },
  },
);
