// The page-wide fetch while the sign-in SDK runs: requests to the service's frontend API
// go through the native HTTP plug-in under a per-request time limit; everything else
// (app files, WebAssembly, other hosts) goes to the page's own fetch untouched.

export const SERVICE_REQUEST_TIMEOUT_MS = 15_000;

type FetchFunction = (input: RequestInfo | URL, init?: RequestInit) => Promise<Response>;

export interface ServiceFetchOptions {
  serviceOrigin: string;
  nativeFetch: FetchFunction;
  pageFetch: FetchFunction;
  timeoutMs?: number;
}

const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

function urlOf(input: RequestInfo | URL): URL | null {
  const text = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
  try {
    return new URL(text, globalThis.location?.href);
  } catch {
    return null;
  }
}

// Reads the whole answer within the limit, so the limit covers the head and the body.
async function readWhole(response: Response): Promise<Response> {
  const body = NULL_BODY_STATUSES.has(response.status) ? null : await response.arrayBuffer();
  return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

async function fetchWithLimit(
  nativeFetch: FetchFunction,
  input: RequestInfo | URL,
  init: RequestInit | undefined,
  timeoutMs: number,
): Promise<Response> {
  const controller = new AbortController();
  const outer = init?.signal;
  const forward = () => controller.abort(outer?.reason);
  if (outer?.aborted) forward();
  else outer?.addEventListener("abort", forward, { once: true });
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expired = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => {
      const error = new TypeError(`No answer from the sign-in service within ${timeoutMs / 1000} seconds`);
      controller.abort(error);
      reject(error);
    }, timeoutMs);
  });
  try {
    const request = nativeFetch(input, {
      method: init?.method,
      headers: init?.headers,
      body: init?.body,
      signal: controller.signal,
    }).then(readWhole);
    return await Promise.race([request, expired]);
  } finally {
    clearTimeout(timer);
    outer?.removeEventListener("abort", forward);
  }
}

export function createServiceFetch({
  serviceOrigin,
  nativeFetch,
  pageFetch,
  timeoutMs = SERVICE_REQUEST_TIMEOUT_MS,
}: ServiceFetchOptions): FetchFunction {
  return (input, init) => {
    if (urlOf(input)?.origin !== serviceOrigin) return pageFetch(input, init);
    return fetchWithLimit(nativeFetch, input, init, timeoutMs);
  };
}
