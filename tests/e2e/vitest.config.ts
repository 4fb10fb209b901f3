// End-to-end layer: the real application under Xvfb, driven through WebKitWebDriver.
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ["**/*.e2e.ts"],
    environment: "node",
    testTimeout: 120000,
    hookTimeout: 60000,
    fileParallelism: false,
  },
});
