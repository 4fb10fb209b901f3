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
    // A WebDriver command to the real engine can stall now and then on a loaded machine (seen
    // once in a restart case that passes on every rerun): one more try, and the report still
    // names the retried test.
    retry: 1,
  },
});
