// Events between windows and native code: listen (resolves to an unlisten
// function), emit to every window and emitTo one label. Native code delivers
// through the transport's event entry with the page-side handler id.
import { invoke } from "./invoke";

export interface HostEvent<T> {
  event: string;
  payload: T;
}
export type EventCallback<T> = (event: HostEvent<T>) => void;
export type UnlistenFn = () => Promise<void>;

interface EventEntry {
  connect(receiver: (handler: number, payload: string) => void): void;
}

declare global {
  interface Window {
    __TERRIX_EVENTS__?: EventEntry;
  }
}

const handlers = new Map<number, { event: string; callback: EventCallback<unknown> }>();
let nextHandler = 1;
let connectedEntry: EventEntry | undefined;

function deliver(handler: number, payload: string) {
  const entry = handlers.get(handler);
  if (!entry) return;
  let value: unknown;
  try {
    value = JSON.parse(payload);
  } catch {
    return;
  }
  entry.callback({ event: entry.event, payload: value });
}

function connect() {
  const entry = typeof window === "undefined" ? undefined : window.__TERRIX_EVENTS__;
  if (entry && entry !== connectedEntry) {
    entry.connect(deliver);
    connectedEntry = entry;
  }
}

export async function listen<T>(event: string, callback: EventCallback<T>): Promise<UnlistenFn> {
  connect();
  const handler = nextHandler++;
  handlers.set(handler, { event, callback: callback as EventCallback<unknown> });
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, handler });
  } catch (error) {
    handlers.delete(handler);
    throw error;
  }
  return async () => {
    if (!handlers.delete(handler)) return;
    await invoke("plugin:event|unlisten", { event, eventId });
  };
}

export function emit(event: string, payload?: unknown): Promise<void> {
  return invoke<void>("plugin:event|emit", { event, payload });
}

export function emitTo(label: string, event: string, payload?: unknown): Promise<void> {
  return invoke<void>("plugin:event|emit_to", { target: label, event, payload });
}
