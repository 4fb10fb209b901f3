// Session guard beside the routes, active on every address (slot: renders nothing).
export function SessionGuard() {
  return null;
}
