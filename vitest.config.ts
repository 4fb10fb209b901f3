// UI unit and integration tests: jsdom, Testing Library, beside the code in ui/.
import { defineConfig, mergeConfig } from "vitest/config";
import viteConfig from "./vite.config";

export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      root: import.meta.dirname,
      include: ["ui/**/*.test.{ts,tsx}", "tests/standins/**/*.test.{ts,mjs}"],
      environment: "jsdom",
      setupFiles: ["ui/test/setup.ts"],
      testTimeout: 20000,
    },
  }),
);
