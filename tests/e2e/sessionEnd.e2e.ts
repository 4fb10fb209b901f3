// How a sign-in session ends in the real application: a 401 from an administration
// request signs the administrator out, and a sign-in request that never answers gives
// the card back after the bridge's time limit.
import { describe, expect, it } from "vitest";
import { clickText, findByText, startApp, waitForText, waitUntil, type RunningApp } from "./app";
import { appsPerTest } from "./lifecycle";
import { signIn } from "./signin";
import { standin } from "./standins";

let app: RunningApp | undefined;
appsPerTest(() => standin("backend", "POST", "/__standin/reset", { seed: "sample" }));

const onSignIn = async () => (await app!.session.url()).endsWith("/sign-in");

describe("end of a session", () => {
  it("signs the administrator out when the backend refuses the session token", async () => {
    app = await startApp();
    await signIn(app, "demo.admin", "terrix-admin", "424242");
    await app.session.execute(
      `window.__warnings = [];
       const warn = console.warn.bind(console);
       console.warn = (...args) => { window.__warnings.push(args.map(String).join(" ")); warn(...args); };`,
    );
    await standin("backend", "POST", "/__standin/script", {
      path: "/admin/posts",
      status: 401,
      body: '{"detail":"Token expired"}',
      times: 20,
    });
    // The entry is a sidebar button; a script click avoids its tooltip layer. The
    // "Manage" tab lists the posts through an administration request.
    await app.session.execute(
      `[...document.querySelectorAll("aside button, aside a")].find((el) => el.innerText.trim() === "Admin").click();`,
    );
    await clickText(app.session, "Manage", "[role=tab]");
    await waitUntil(onSignIn, 30000, "/sign-in after the 401");
    const warnings = await app.session.execute<string[]>("return window.__warnings;");
    expect(warnings).toContain("[SessionGuard] Signing out due to expired/invalid session");
    expect(warnings.filter((w) => w.includes("is not a valid protocol"))).toEqual([]);
  });

  it("gives the card back when a sign-in request never answers", async () => {
    app = await startApp();
    await waitUntil(onSignIn, 30000, "the sign-in page");
    await standin("signin", "POST", "/__standin/fault", { path: "/v1/client/sign_ins", stall: true });
    await app.session.type(
      await waitUntil(() => app!.session.find("#identifier"), 15000, "the username field"),
      "demo.student",
    );
    await app.session.type(await app.session.find("#password"), "terrix-demo");
    await clickText(app.session, "Sign in");
    await waitForText(app.session, "Signing in...", 5000);
    await findByText(app.session, "button", "Sign in", 40000);
    const message = await app.session.execute<string>(
      "return document.querySelector('[role=alert]')?.innerText ?? '';",
    );
    expect(message).not.toBe("");
  });
});
