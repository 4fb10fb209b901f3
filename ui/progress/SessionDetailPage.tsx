// The review of one saved session at "/progress/session/:id".
export function SessionDetailPage() {
  return null;
}
