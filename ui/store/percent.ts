// Whole-number percentages as shown everywhere: multiplied before dividing, so that
// 29 of 200 gives 15 (dividing first gives 14.499... and rounds down).
export function percentOf(part: number | null | undefined, whole: number | null | undefined): number {
  if (!whole) return 0;
  return Math.round(((part ?? 0) * 100) / whole);
}
