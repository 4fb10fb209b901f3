// Reads the ":id" segment of a session's address. Only leading decimal digits count: a sign,
// a blank or a letter in front means no session, so the page asks the store nothing.

export function parseSessionId(text: string | undefined): number | null {
  const digits = /^\d+/.exec(text ?? "");
  if (!digits) return null;
  const id = Number(digits[0]);
  return Number.isSafeInteger(id) ? id : null;
}
