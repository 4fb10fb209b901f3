// invoke: the one boundary between the UI and the native commands. It serialises
// the arguments itself (well-formed strings; bytes as base64), posts them through
// the transport the host injects into the top frame, and resolves with the reply's
// value or rejects with the command's error text as a plain string.
import { bytesToBase64 } from "./base64";

export type InvokeArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;

type Transport = (text: string) => Promise<unknown>;

export const NO_TRANSPORT_TEXT = "the application host is not available in this page";
export const BAD_REPLY_TEXT = "the application host gave no readable answer";
export const UNSERIALISABLE_TEXT = "the command's arguments cannot be sent to the application host";

declare global {
  interface Window {
    __TERRIX_IPC__?: Transport;
  }
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

function wellFormed(text: string): string {
  return text.replace(LONE_SURROGATE, "\uFFFD");
}

function serialise(cmd: string, args: InvokeArgs | undefined): string {
  if (args instanceof Uint8Array) return JSON.stringify({ cmd, bytes: bytesToBase64(args) });
  if (args instanceof ArrayBuffer) {
    return JSON.stringify({ cmd, bytes: bytesToBase64(new Uint8Array(args)) });
  }
  return JSON.stringify({ cmd: wellFormed(cmd), args: args ?? {} }, (key, value: unknown) => {
    if (typeof value === "function" || typeof value === "symbol") {
      throw new TypeError(`${UNSERIALISABLE_TEXT}: ${key || "value"} is a ${typeof value}`);
    }
    return typeof value === "string" ? wellFormed(value) : value;
  });
}

function readReply(reply: unknown): { ok: true; value: unknown } | { ok: false; error: string } {
  if (typeof reply !== "string") return { ok: false, error: BAD_REPLY_TEXT };
  let envelope: unknown;
  try {
    envelope = JSON.parse(reply);
  } catch {
    return { ok: false, error: BAD_REPLY_TEXT };
  }
  if (typeof envelope === "object" && envelope !== null) {
    const e = envelope as { ok?: unknown; value?: unknown; error?: unknown };
    if (e.ok === true) return { ok: true, value: e.value };
    if (e.ok === false && typeof e.error === "string") return { ok: false, error: e.error };
  }
  return { ok: false, error: BAD_REPLY_TEXT };
}

export async function invoke<T = unknown>(cmd: string, args?: InvokeArgs): Promise<T> {
  const transport = typeof window === "undefined" ? undefined : window.__TERRIX_IPC__;
  if (typeof transport !== "function") throw NO_TRANSPORT_TEXT;
  let text: string;
  try {
    text = serialise(cmd, args);
  } catch (error) {
    throw error instanceof TypeError && error.message.startsWith(UNSERIALISABLE_TEXT)
      ? error.message
      : `${UNSERIALISABLE_TEXT}: ${String((error as Error)?.message ?? error)}`;
  }
  let reply: unknown;
  try {
    reply = await transport(text);
  } catch (error) {
    throw typeof (error as Error)?.message === "string" ? (error as Error).message : BAD_REPLY_TEXT;
  }
  const answer = readReply(reply);
  if (!answer.ok) throw answer.error;
  return answer.value as T;
}
