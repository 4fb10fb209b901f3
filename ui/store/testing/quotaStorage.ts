// An in-memory Storage with WebKit's accounting: the sum of key and value lengths over all keys
// may not exceed the quota (1 unit per character, 2 when a string has a character above U+00FF).
// It counts write attempts per key and can be told to refuse every write with a SecurityError.

export const WEBKIT_QUOTA = 5_242_880;

const units = (text: string) => (/[\u0100-\uffff]/.test(text) ? 2 : 1) * text.length;

export class QuotaStorage implements Storage {
  readonly attempts = new Map<string, number>();
  readonly writes = new Map<string, number>();
  refuseWith: "SecurityError" | null = null;
  private readonly items = new Map<string, string>();

  constructor(public quota: number = WEBKIT_QUOTA) {}

  get length(): number {
    return this.items.size;
  }

  used(): number {
    let total = 0;
    for (const [key, value] of this.items) total += units(key) + units(value);
    return total;
  }

  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    this.attempts.set(key, (this.attempts.get(key) ?? 0) + 1);
    if (this.refuseWith) throw new DOMException("The operation is insecure.", this.refuseWith);
    const previous = this.items.get(key);
    const after = this.used() - (previous === undefined ? 0 : units(key) + units(previous)) + units(key) + units(value);
    if (after > this.quota) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    this.items.set(key, String(value));
    this.writes.set(key, (this.writes.get(key) ?? 0) + 1);
  }

  removeItem(key: string): void {
    this.items.delete(key);
  }

  clear(): void {
    this.items.clear();
  }

  resetCounts(): void {
    this.attempts.clear();
    this.writes.clear();
  }
}
