// Test double of the native side for UI integration tests: the sign-in bridge's commands
// from memory, and the HTTP plug-in's commands carried out with Node's https.request to
// a loopback stand-in reached as "clerk.terrix.test" (the test build's connect-to map).
import { request as httpsRequest } from "node:https";
import type { IncomingMessage } from "node:http";

export const SERVICE_HOST = "clerk.terrix.test";

export interface NativeDoubleOptions {
  port: number;
  ca: string | Buffer;
  publishableKey: string;
  storedHeader?: string | null;
}

interface Transfer {
  head: Promise<IncomingMessage>;
  chunks: Buffer[];
  ended: boolean;
  waiting: (() => void) | null;
  abort: (reason: string) => void;
}

export interface NativeDouble {
  invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>;
  storedHeader: () => string | null;
  calls: { command: string; args?: Record<string, unknown> }[];
}

const pairsOf = (message: IncomingMessage) => {
  const pairs: [string, string][] = [];
  for (let i = 0; i < message.rawHeaders.length; i += 2)
    pairs.push([message.rawHeaders[i].toLowerCase(), message.rawHeaders[i + 1]]);
  return pairs;
};

export function createNativeDouble({
  port,
  ca,
  publishableKey,
  storedHeader = null,
}: NativeDoubleOptions): NativeDouble {
  let header = storedHeader;
  const transfers = new Map<number, Transfer>();
  const calls: NativeDouble["calls"] = [];
  let nextRid = 1;

  const open = (args: Record<string, unknown>): number => {
    const url = new URL(String(args.url));
    if (url.protocol !== "https:" || url.hostname !== SERVICE_HOST || url.port !== "") {
      throw `http: ${url.origin} is outside the allowed scope`;
    }
    const headers: Record<string, string> = { host: SERVICE_HOST };
    for (const [name, value] of (args.headers as [string, string][] | null) ?? []) headers[name.toLowerCase()] = value;
    const body = typeof args.body === "string" ? Buffer.from(args.body, "base64") : null;
    const request = httpsRequest({
      host: "127.0.0.1",
      port,
      servername: SERVICE_HOST,
      ca,
      method: String(args.method ?? "GET"),
      path: `${url.pathname}${url.search}`,
      headers,
    });
    const transfer: Transfer = {
      chunks: [],
      ended: false,
      waiting: null,
      abort: (reason) => request.destroy(new Error(reason)),
      head: new Promise((resolve, reject) => {
        request.on("error", (error) => reject(`http: ${error.message}`));
        request.on("response", (response) => {
          response.on("data", (chunk: Buffer) => {
            transfer.chunks.push(chunk);
            transfer.waiting?.();
          });
          response.on("end", () => {
            transfer.ended = true;
            transfer.waiting?.();
          });
          resolve(response);
        });
      }),
    };
    transfer.head.catch(() => {});
    request.end(body ?? undefined);
    const rid = nextRid++;
    transfers.set(rid, transfer);
    return rid;
  };

  const transferOf = (args?: Record<string, unknown>) => {
    const transfer = transfers.get(Number(args?.rid));
    if (!transfer) throw "http: unknown request id";
    return transfer;
  };

  const readBody = async (transfer: Transfer) => {
    while (transfer.chunks.length === 0 && !transfer.ended) {
      await new Promise<void>((resolve) => (transfer.waiting = resolve));
      transfer.waiting = null;
    }
    const data = Buffer.concat(transfer.chunks.splice(0)).toString("base64");
    return { data, done: transfer.ended && transfer.chunks.length === 0 };
  };

  const commands: Record<string, (args?: Record<string, unknown>) => unknown> = {
    "plugin:clerk|initialize": () => ({ publishableKey }),
    "plugin:clerk|get_client_authorization_header": () => header,
    "plugin:clerk|set_client_authorization_header": (args) => {
      header = String(args?.header);
      return null;
    },
    "plugin:http|fetch": (args) => open(args ?? {}),
    "plugin:http|fetch_send": async (args) => {
      const response = await transferOf(args).head;
      return {
        status: response.statusCode,
        statusText: response.statusMessage ?? "",
        url: "",
        headers: pairsOf(response),
        rid: Number(args?.rid),
      };
    },
    "plugin:http|fetch_read_body": (args) => readBody(transferOf(args)),
    "plugin:http|fetch_cancel": (args) => {
      transferOf(args).abort("http: the request was cancelled");
      return null;
    },
    "plugin:http|fetch_cancel_body": (args) => {
      transferOf(args).abort("http: the body was dropped");
      transfers.delete(Number(args?.rid));
      return null;
    },
  };

  return {
    calls,
    storedHeader: () => header,
    invoke: async (command, args) => {
      calls.push({ command, args });
      const handler = commands[command];
      if (!handler) throw `${command}: not served by the test double`;
      return handler(args);
    },
  };
}
