// The progress page at "/progress": statistics of the chosen range and the recent sessions.
export function ProgressPage() {
  return <h1 className="text-2xl font-bold tracking-tight">Progress</h1>;
}
