// One application for a whole suite, signed in as the demo student before its first test
// and stopped after its last.
import { beforeAll } from "vitest";
import { startApp, type RunningApp } from "./app";
import { appsPerSuite } from "./lifecycle";
import { signIn } from "./signin";

export function useSignedInStudent(): () => RunningApp {
  let app: RunningApp | undefined;
  appsPerSuite();
  beforeAll(async () => {
    app = await startApp();
    await signIn(app, "demo.student", "terrix-demo");
  });
  return () => {
    if (!app) throw new Error("the application did not start");
    return app;
  };
}
