// Calls native commands from inside the page through the host's transport, as the
// UI's invoke does, and hands back the envelope.
import type { WebDriverSession } from "./webdriver";

export type Envelope = { ok: true; value: unknown } | { ok: false; error: string };

export function callNative(session: WebDriverSession, cmd: string, args: unknown = {}): Promise<Envelope> {
  return session.executeAsync<Envelope>(
    `const [cmd, args, done] = arguments;
     window.__TERRIX_IPC__(JSON.stringify({ cmd, args })).then(
       (reply) => done(JSON.parse(reply)),
       (error) => done({ ok: false, error: "transport: " + String(error) }));`,
    [cmd, args],
  );
}
