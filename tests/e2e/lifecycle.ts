// The set-up and tear-down the suites share. Before a test (or a suite) the sign-in stand-in
// forgets earlier sign-ins; after it every application still running is stopped, every data
// directory made for one is removed, and then the suite's own clean-up, if any, runs.
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { endApps } from "./app";
import { standin } from "./standins";

type CleanUp = () => Promise<unknown>;

async function resetSignIn(): Promise<void> {
  await standin("signin", "POST", "/__standin/reset", {});
}

async function tearDown(cleanUp?: CleanUp): Promise<void> {
  await endApps();
  await cleanUp?.();
}

/** Applications started by each test, ended after it. */
export function appsPerTest(cleanUp?: CleanUp): void {
  beforeEach(resetSignIn);
  afterEach(() => tearDown(cleanUp));
}

/** Applications started for the whole suite, ended after its last test. */
export function appsPerSuite(cleanUp?: CleanUp): void {
  beforeAll(resetSignIn);
  afterAll(() => tearDown(cleanUp));
}
