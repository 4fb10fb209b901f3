// Instance request hooks of the sign-in SDK: no browser credentials, the native marker,
// and the client authorization header kept by the native secret store (held here in
// memory only, never logged, never written to local storage).
import { consoleLogger } from "../consoleLog";

const log = consoleLogger("[Clerk]");

// The command bridge's call: resolves with the native value, rejects with its error text.
export type InvokeFunction = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

// The SDK's request record: a fetch init with the URL it is about to call.
type ServiceRequest = RequestInit & { url?: URL };

interface ServiceResponse {
  headers: Headers;
}

export interface RequestHooks {
  beforeRequest: (request: ServiceRequest) => Promise<void>;
  afterResponse: (request: ServiceRequest, response?: ServiceResponse) => Promise<void>;
}

export function createRequestHooks(invoke: InvokeFunction): RequestHooks {
  let header: string | null = null;
  let loaded: Promise<void> | null = null;

  const load = () => {
    loaded ??= Promise.resolve(invoke("plugin:clerk|get_client_authorization_header")).then(
      (value) => {
        header = typeof value === "string" ? value : null;
      },
      () => {
        loaded = null;
      },
    );
    return loaded;
  };

  return {
    async beforeRequest(request) {
      request.credentials = "omit";
      request.url?.searchParams.append("_is_native", "1");
      await load();
      const headers = request.headers instanceof Headers ? request.headers : new Headers(request.headers);
      headers.set("authorization", header ?? "");
      request.headers = headers;
    },
    async afterResponse(_request, response) {
      const next = response?.headers.get("authorization");
      if (!next || next === header) return;
      header = next;
      try {
        await invoke("plugin:clerk|set_client_authorization_header", { header: next });
      } catch (error) {
        log.warn("Could not store the client authorization header:", error);
      }
    },
  };
}
