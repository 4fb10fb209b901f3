// One application for a whole suite, signed in as the demo student before its first test
// and stopped after its last.
import { afterAll, beforeAll } from "vitest";
import { startApp, type RunningApp } from "./app";
import { signIn } from "./signin";
import { standin } from "./standins";

export function useSignedInStudent(): () => RunningApp {
  let app: RunningApp | undefined;
  beforeAll(async () => {
    await standin("signin", "POST", "/__standin/reset", {});
    app = await startApp();
    await signIn(app, "demo.student", "terrix-demo");
  });
  afterAll(async () => {
    await app?.stop();
  });
  return () => {
    if (!app) throw new Error("the application did not start");
    return app;
  };
}
