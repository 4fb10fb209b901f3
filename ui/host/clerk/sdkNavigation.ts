// Late-bound router functions for the sign-in SDK: the SDK is loaded before the router
// exists, so the router hands its navigate function over once it mounts.

export type NavigateFunction = (to: string, options?: { replace?: boolean }) => unknown;

let navigate: NavigateFunction | null = null;

export function setClerkNavigate(fn: NavigateFunction | null): void {
  navigate = fn;
}

export function routerPush(to: string): void {
  navigate?.(to);
}

export function routerReplace(to: string): void {
  navigate?.(to, { replace: true });
}
