// Reads a typed answer the way the number field's sanitised value allows: the value is "" unless
// it is a valid floating-point number, and the answer is its leading integer (12.7 gives 12).
const VALID_FLOAT = /^-?(?:\d+(?:\.\d+)?|\.\d+)(?:[eE][+-]?\d+)?$/;

export function parseAnswer(value: string): number | null {
  if (!VALID_FLOAT.test(value)) return null;
  const answer = Number.parseInt(value, 10);
  return Number.isNaN(answer) ? null : answer;
}
