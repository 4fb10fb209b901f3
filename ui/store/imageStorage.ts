// Where the database image is kept: one value under "terrix-desktop-db" in the window's local
// storage (replaceable in tests), the set-aside key for an unreadable value, which gives up its
// room whenever the image needs it, and the one error type every failed save comes out as.

export const DB_STORAGE_KEY = "terrix-desktop-db";
export const UNREADABLE_KEY = `${DB_STORAGE_KEY}.unreadable`;

const FULL_MESSAGE =
  "the practice history has filled the 5 MiB of local storage; delete old sessions on the Progress page to make room";

// A save the storage refused. `message` reads well after "This session could not be saved: ".
export class PersistError extends Error {
  readonly storageFull: boolean;

  constructor(cause: unknown) {
    const storageFull = isQuotaExceeded(cause);
    super(storageFull ? FULL_MESSAGE : describe(cause), { cause });
    this.name = "PersistError";
    this.storageFull = storageFull;
  }
}

export function isQuotaExceeded(error: unknown): boolean {
  return error instanceof DOMException && (error.name === "QuotaExceededError" || error.code === 22);
}

// DOMException is not an Error subclass everywhere, so read its fields directly.
function describe(error: unknown): string {
  const { message, name } = (error ?? {}) as { message?: unknown; name?: unknown };
  if (typeof message === "string" && message) return message;
  if (typeof name === "string" && name) return name;
  return String(error);
}

let injected: Storage | null = null;

export function setImageStorage(storage: Storage | null): void {
  injected = storage;
}

function storage(): Storage {
  return injected ?? globalThis.localStorage;
}

export function readStoredImage(): string | null {
  return storage().getItem(DB_STORAGE_KEY);
}

// Throws what the storage throws; the caller decides about retry and rollback.
export function writeStoredImage(text: string): void {
  storage().setItem(DB_STORAGE_KEY, text);
}

export function removeStoredImage(): void {
  storage().removeItem(DB_STORAGE_KEY);
}

// The image comes before a set-aside copy: when the storage is full and a copy is held, the copy
// is removed, `onSetAsideRemoved` is told its length, and the write is tried once more. Throws
// what the storage throws.
export function writeStoredImageMakingRoom(text: string, onSetAsideRemoved: (length: number) => void): void {
  try {
    writeStoredImage(text);
  } catch (error) {
    const copy = isQuotaExceeded(error) ? storage().getItem(UNREADABLE_KEY) : null;
    if (copy === null) throw error;
    removeSetAside();
    onSetAsideRemoved(copy.length);
    writeStoredImage(text);
  }
}

// Throws what the storage throws, a full storage included.
export function writeSetAside(text: string): void {
  storage().setItem(UNREADABLE_KEY, text);
}

export function removeSetAside(): void {
  storage().removeItem(UNREADABLE_KEY);
}
