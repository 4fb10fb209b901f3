// The 32 px spinning ring shared by the start-up spinner and the session-loading screen.
export function Spinner() {
  return <div className="h-8 w-8 animate-spin rounded-full border-4 border-primary border-t-transparent" />;
}
