// A backend behind the replaced `invoke`: answers "proxy_request" from a table keyed by method
// and path (query included), so the real backend client runs (paths, limits, token headers,
// the 401 handler) while tests choose each answer and read back every request.
import type { Mock } from "vitest";

export interface FakeAnswer {
  status?: number;
  /** Sent as JSON text. */
  json?: unknown;
  /** Sent as it is (an empty body, "null", plain text). */
  text?: string;
  /** The native command fails with this text instead of answering. */
  fail?: string;
  /** The answer waits for this first. */
  after?: Promise<unknown>;
}

export interface SentRequest {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

interface ProxyRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body?: string | null;
}

export class FakeBackend {
  readonly requests: SentRequest[] = [];
  private readonly answers = new Map<string, FakeAnswer>();

  constructor(invoke: Mock) {
    invoke.mockImplementation(async (command: string, args?: { request?: ProxyRequest }) => {
      if (command !== "proxy_request" || !args?.request) throw `unexpected command ${command}`;
      return this.handle(args.request);
    });
  }

  answer(method: string, path: string, answer: FakeAnswer): this {
    this.answers.set(`${method} ${path}`, answer);
    return this;
  }

  sent(method: string, path: string): SentRequest[] {
    return this.requests.filter((request) => request.method === method && request.path === path);
  }

  private async handle(request: ProxyRequest) {
    const url = new URL(request.url);
    const path = url.pathname + url.search;
    const body = typeof request.body === "string" ? JSON.parse(request.body) : undefined;
    this.requests.push({ method: request.method, path, headers: request.headers, body });
    const answer = this.answers.get(`${request.method} ${path}`) ?? { status: 404, json: { detail: "Not found" } };
    await answer.after;
    if (answer.fail !== undefined) throw answer.fail;
    const text = answer.text ?? (answer.json === undefined ? "" : JSON.stringify(answer.json));
    return { status: answer.status ?? 200, headers: { "content-type": "application/json" }, body: text };
  }
}
