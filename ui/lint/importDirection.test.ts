import path from "node:path";
import { describe, expect, it } from "vitest";
import { importProblem } from "./importDirection.js";

const ui = (file: string) => path.resolve(import.meta.dirname, "..", file);

describe("import direction", () => {
  it.each([
    ["kit/Button.tsx", "./mergeClassNames", false],
    ["kit/Button.tsx", "../host/log", false],
    ["kit/Button.tsx", "../store", true],
    ["host/log.ts", "../app/layout/AppLayout", true],
    ["host/clerk/bridge.ts", "../../app/config", false],
    ["practice/ListeningPage.tsx", "../kit", false],
    ["practice/ListeningPage.tsx", "../store", false],
    ["practice/ListeningPage.tsx", "../store/index.ts", false],
    ["practice/ListeningPage.tsx", "../store/settings", true],
    ["updates/admin/AdminPage.tsx", "../../api", false],
    ["updates/admin/AdminPage.tsx", "../../api/client", true],
    ["app/AppRoutes.tsx", "../progress", false],
    ["app/AppRoutes.tsx", "../progress/ProgressPage", true],
    ["app/AppRoutes.tsx", "./layout/AppLayout", false],
    ["main.tsx", "./app/bootstrap", false],
    ["main.test.ts", "./app/bootstrap", false],
    ["test/setup.ts", "../store/database", false],
    ["practice/x.ts", "react", false],
    ["app/home/HomePage.test.tsx", "../../store/testing/store", false],
  ])("%s importing %s is refused: %s", (file, specifier, refused) => {
    expect(importProblem(ui(file), specifier) !== null).toBe(refused);
  });
});
