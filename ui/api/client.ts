// The backend client: every backend request goes through the native proxy_request
// command. Adds the JSON and bearer headers, logs each request with the "[API]" prefix
// (never its body or token), turns error answers into ApiError and runs the one
// unauthorised handler on a 401 to an authorised request.
import { BACKEND_URL } from "../app/config";
import { consoleLogger } from "../host/consoleLog";
import { invoke } from "../host/invoke";
import type { ApiRequestOptions, ProxyRequest, ProxyResponse, UnauthorizedHandler } from "./types";

export class ApiError extends Error {
  readonly status: number;

  constructor(message: string, status: number) {
    super(message);
    this.name = "ApiError";
    this.status = status;
  }
}

const log = consoleLogger("[API]");

let unauthorizedHandler: UnauthorizedHandler | undefined;

export function setUnauthorizedHandler(handler: UnauthorizedHandler): void {
  unauthorizedHandler = handler;
}

export function getBackendUrl(): string {
  const base = BACKEND_URL.endsWith("/") ? BACKEND_URL.slice(0, -1) : BACKEND_URL;
  try {
    new URL(base);
  } catch {
    throw new ApiError("VITE_BACKEND_URL must be an absolute URL.", 0);
  }
  return base;
}

export function proxyRequest(request: ProxyRequest): Promise<ProxyResponse> {
  return invoke<ProxyResponse>("proxy_request", { request });
}

// The handler's own failure, thrown at once or rejected later, must never take the place
// of the ApiError the caller is owed, nor surface as an unhandled rejection.
function runUnauthorizedHandler(handler: UnauthorizedHandler): void {
  const failed = (failure: unknown) => log.error(`Unauthorized handler failed: ${describeFailure(failure)}`);
  try {
    void Promise.resolve(handler()).catch(failed);
  } catch (failure) {
    failed(failure);
  }
}

const describeFailure = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

const isPresent = (value: unknown) => value !== null && value !== undefined;

function errorDetail(response: ProxyResponse): unknown {
  let detail: unknown = response.body || `Request failed (${response.status})`;
  try {
    const parsed: unknown = JSON.parse(response.body);
    if (typeof parsed === "object" && parsed !== null) {
      const fields = parsed as { detail?: unknown; message?: unknown };
      if (isPresent(fields.detail)) detail = fields.detail;
      else if (isPresent(fields.message)) detail = fields.message;
    }
  } catch {
    // Not JSON: the body text itself is the detail.
  }
  return detail;
}

export async function apiRequest<T = unknown>(path: string, options: ApiRequestOptions = {}): Promise<T | undefined> {
  const hasBody = "body" in options && options.body !== undefined;
  const headers: Record<string, string> = { Accept: "application/json" };
  if (hasBody) headers["Content-Type"] = "application/json";
  if (options.getToken) {
    const token = await options.getToken();
    if (token) headers.Authorization = `Bearer ${token}`;
    else log.warn("No auth token available");
  }
  const url = getBackendUrl() + path;
  const method = options.method ?? "GET";
  const body = hasBody ? JSON.stringify(options.body) : null;
  log.log(`${method} ${url}`);

  let response: ProxyResponse;
  try {
    response = await proxyRequest({ url, method, headers, body });
  } catch (failure) {
    const text = typeof failure === "string" ? failure : (failure as { message?: unknown })?.message;
    const message = `Unable to reach backend: ${String(text)}`;
    log.error(message);
    throw new ApiError(message, 0);
  }
  log.log(`${method} ${url} \u2192 ${response.status}`);

  if (response.status >= 400) {
    const detail = errorDetail(response);
    if (response.status === 401 && options.getToken && unauthorizedHandler) {
      log.warn("Session expired, triggering sign-out");
      runUnauthorizedHandler(unauthorizedHandler);
    }
    const message = `${String(detail)} (${response.status})`;
    log.error(`${method} ${url} \u2192 ERROR: ${message}`);
    throw new ApiError(message, response.status);
  }
  if (response.status === 204 || response.body === "") return undefined;
  return JSON.parse(response.body) as T;
}
