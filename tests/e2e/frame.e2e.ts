// The application frame in the real window: start-up milestones, the page shell's inline
// script, the scroll areas under the page policy, client routes on reload, the error screen,
// and screenshots of the frame for a person to look at (build/e2e-screenshots/).
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { APP_ORIGIN, clickText, startApp, waitForText, waitUntil, type RunningApp } from "./app";
import { appsPerTest } from "./lifecycle";
import { pathname, skipOnboarding } from "./pages";
import { signIn } from "./signin";
import { standin } from "./standins";

const shots = resolve(import.meta.dirname, "../../build/e2e-screenshots");

let app: RunningApp | undefined;
appsPerTest();

async function screenshot(name: string): Promise<void> {
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `frame-${name}.png`), Buffer.from(await app!.session.screenshot(), "base64"));
}

const heading = () =>
  app!.session.execute<string | null>("return document.querySelector('main h1')?.textContent ?? null;");
const occurrences = (text: string) => app!.output.filter((line) => line.includes(text)).length;

describe("frame", () => {
  it("starts signed in with the milestones, the wasm pre-load, the inline script and bar-less viewports", async () => {
    app = await startApp();
    await signIn(app, "demo.student", "terrix-demo");
    await skipOnboarding(app!);
    const log = app.output.join("\n");
    expect(occurrences("[App] Bootstrap started")).toBe(1);
    expect(occurrences("[Clerk] Initialization succeeded")).toBe(1);
    expect(log.indexOf("[Clerk] Initialization succeeded")).toBeGreaterThan(log.indexOf("[App] Bootstrap started"));

    const sizes = await app.session.executeAsync<[number, number]>(
      `const done = arguments[0];
       fetch("/sql-wasm.wasm").then((r) => r.arrayBuffer()).then((b) => done([window.__sqlWasmBinary?.length ?? -1, b.byteLength]));`,
    );
    expect(sizes[0]).toBe(sizes[1]);

    const prevented = await app.session.execute<boolean>(
      `const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
       document.body.dispatchEvent(event);
       return event.defaultPrevented;`,
    );
    expect(prevented).toBe(true);

    const nativeBars = await app.session.execute<number[]>(
      `return [...document.querySelectorAll("[data-radix-scroll-area-viewport]")].map((v) => v.offsetWidth - v.clientWidth);`,
    );
    expect(nativeBars.length).toBeGreaterThanOrEqual(2);
    expect(nativeBars.every((width) => width === 0)).toBe(true);

    await screenshot("home");
    await clickText(app.session, "Settings");
    await waitUntil(async () => (await heading()) === "Settings", 15000, "the settings page");
    await screenshot("settings");
    await app.session.click(await app.session.find("button[aria-label='Collapse sidebar']"));
    await waitUntil(() => app!.session.find("button[aria-label='Expand sidebar']"), 15000, "the collapsed sidebar");
    await new Promise((done) => setTimeout(done, 400));
    await screenshot("sidebar-collapsed");
    await app.session.click(await app.session.find("button[aria-label='Expand sidebar']"));
    await waitUntil(() => app!.session.find("button[aria-label='Collapse sidebar']"), 15000, "the expanded sidebar");
    await new Promise((done) => setTimeout(done, 400));
    await screenshot("sidebar-expanded");
  });

  it("opens client routes on load, ignoring letter case and a trailing slash, and replaces unknown ones by /", async () => {
    app = await startApp();
    await signIn(app, "demo.student", "terrix-demo");
    await skipOnboarding(app!);
    for (const [address, expected, title] of [
      ["/settings", "/settings", "Settings"],
      ["/SETTINGS/", "/SETTINGS/", "Settings"],
      ["/index.html", "/", null],
      ["/nope", "/", null],
    ] as const) {
      await app.session.navigate(`${APP_ORIGIN}${address}`);
      await waitUntil(async () => (await pathname(app!)) === expected, 30000, `${address} to settle on ${expected}`);
      await waitForText(app.session, "Dashboard", 30000);
      if (title) await waitUntil(async () => (await heading()) === title, 30000, `${title} on ${address}`);
      else await waitForText(app.session, "Ready to train your brain today?", 30000);
    }
  });

  it("shows the error screen when the sign-in service answers every request with 500", async () => {
    for (let i = 0; i < 20; i++) {
      for (const path of ["/v1/environment", "/v1/client"]) {
        await standin("signin", "POST", "/__standin/fault", { path, status: 500 });
      }
    }
    app = await startApp();
    await waitForText(app.session, "Calvorin could not start", 30000);
    const styles = await app.session.execute<[string, string]>(
      `const pre = document.querySelector("pre");
       return [getComputedStyle(pre.parentElement.parentElement).paddingTop, getComputedStyle(pre).backgroundColor];`,
    );
    expect(styles).toEqual(["24px", "rgb(243, 244, 246)"]);
    expect(
      await app.session.execute<boolean>(
        "return !!document.querySelector('button') && document.querySelector('button').textContent === 'Reload app';",
      ),
    ).toBe(true);
    const log = app.output.join("\n");
    expect(log.indexOf("[Clerk] Initialization failed")).toBeGreaterThan(log.indexOf("[App] Bootstrap started"));
    expect(log.indexOf("[App] Render failed")).toBeGreaterThan(log.indexOf("[Clerk] Initialization failed"));
    await screenshot("error");
    await clickText(app.session, "Reload app");
    await waitUntil(async () => occurrences("[App] Bootstrap started") === 2, 30000, "a second bootstrap");
  });
});
