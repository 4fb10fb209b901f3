// The line under the broadcast button. Its colour follows whether the send worked, never a
// word in its text: a backend failure such as "Notification not sent (500)" must read red.
export interface BroadcastResult {
  ok: boolean;
  text: string;
}

export function broadcastResultClass(result: BroadcastResult): string {
  return result.ok ? "text-emerald-600" : "text-red-600";
}
