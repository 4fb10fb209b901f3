// Sign-in in the real application against the sign-in stand-in.
import { describe, expect, it } from "vitest";
import type { RecordedRequest } from "../../ui/host/testing/signInStandin";
import { clickText, makeDataHome, startApp, waitForText, waitUntil, type RunningApp } from "./app";
import { appsPerTest } from "./lifecycle";
import { skipOnboarding } from "./pages";
import { signIn } from "./signin";
import { standin } from "./standins";

let app: RunningApp | undefined;
appsPerTest();

describe("sign-in", () => {
  it("boots to the sign-in page, loading the service natively without cookies or an origin", async () => {
    app = await startApp();
    await waitUntil(async () => (await app!.session.url()).endsWith("/sign-in"), 30000, "/sign-in");
    const seen = await standin<RecordedRequest[]>("signin", "GET", "/__standin/requests");
    const paths = seen.map((r) => `${r.method} ${r.path}`);
    expect(paths).toContain("GET /v1/environment");
    expect(paths).toContain("GET /v1/client");
    expect(seen[0].authorization).toBe("");
    for (const request of seen) {
      expect(request.query._is_native).toBe("1");
      expect(request.cookiePresent).toBe(false);
      expect(request.origin ?? "").toBe("");
    }
    const log = app.output.join("\n");
    const started = log.indexOf("[App] Bootstrap started");
    expect(started).toBeGreaterThanOrEqual(0);
    expect(log.indexOf("[Clerk] Initialization succeeded")).toBeGreaterThan(started);
  });

  it("signs the student in, keeps them signed in across a restart, and signs out to /sign-in", async () => {
    const dataHome = makeDataHome();
    app = await startApp({ dataHome });
    await signIn(app, "demo.student", "terrix-demo");
    expect(await app.session.execute<boolean>("return document.body.innerText.includes('Admin');")).toBe(false);
    await app.stop();

    app = await startApp({ dataHome });
    await waitForText(app.session, "Dashboard", 30000);
    expect(await app.session.url()).not.toContain("/sign-in");
    await skipOnboarding(app);
    const marker = await app.session.execute<number>("return (window.__e2eMarker = Math.random());");
    await app.session.click(await app.session.find("button[aria-expanded]"));
    await clickText(app.session, "Sign Out");
    await waitUntil(async () => (await app!.session.url()).endsWith("/sign-in"), 30000, "/sign-in after sign-out");
    expect(await app.session.execute<number>("return window.__e2eMarker;")).toBe(marker);
  });

  it("shows the fixed message for a wrong password", async () => {
    app = await startApp();
    await waitUntil(async () => (await app!.session.url()).endsWith("/sign-in"), 30000, "/sign-in");
    await app.session.type(await waitUntil(() => app!.session.find("#identifier"), 15000, "field"), "demo.student");
    await app.session.type(await app.session.find("#password"), "not-the-password");
    await clickText(app.session, "Sign in");
    await waitForText(app.session, "Incorrect password. Try again.");
  });

  it("asks the administrator for the e-mail code and shows the administration entry", async () => {
    app = await startApp();
    await signIn(app, "demo.admin", "terrix-admin", "424242");
    await waitForText(app.session, "Admin");
  });
});
