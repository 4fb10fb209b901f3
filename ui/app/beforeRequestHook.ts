// The sign-in SDK's window-level hook, run before each request to the sign-in service:
// the requests leave through the native HTTP plug-in, which must send an empty Origin.
export interface SignInRequest {
  headers?: HeadersInit;
}

declare global {
  interface Window {
    __internal_onBeforeRequest?: (request: SignInRequest) => void;
  }
}

// Returns nothing: a false return would cancel the request.
export function beforeRequestHook(request: SignInRequest): void {
  const headers = new Headers(request.headers);
  headers.set("Origin", "");
  request.headers = headers;
}
