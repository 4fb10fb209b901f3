// The store's benchmark: what one save, one delete, one open and each progress range cost on
// histories of a given size, and how many sessions fit in WebKit's 5 MiB quota. It measures the
// real store modules over a given Storage: the page's own local storage in the web engine, or the
// stand-in with WebKit's accounting under Node. It asserts nothing.
import { getDatabase, resetDatabaseForTests } from "../database";
import { encodeImage } from "../imageCodec";
import { DB_STORAGE_KEY, PersistError, setImageStorage } from "../imageStorage";
import { loadProgress } from "../progress";
import {
  answerParams,
  deleteSession,
  getSession,
  INSERT_ANSWER,
  INSERT_SESSION,
  saveSession,
  sessionCounts,
  sessionParams,
} from "../sessions";
import { QuotaStorage, WEBKIT_QUOTA } from "../testing/quotaStorage";
import { seededRandom } from "../testing/store";
import type { ProgressRange, SessionResult } from "../types";
import { addHistory, makeDrill, type DrillKind, type QuestionBuilder } from "./histories";

// The largest value WebKit stores under the image key: quota minus the key's length.
export const MAX_IMAGE_CHARS = WEBKIT_QUOTA - DB_STORAGE_KEY.length;

const now = () => performance.now();

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function timed<T>(work: () => Promise<T> | T): Promise<[number, T]> {
  const start = now();
  const value = await work();
  return [now() - start, value];
}

export interface HistoryFigures {
  sessions: number;
  imageBytes: number;
  jsonChars: number;
  overQuota: boolean;
  save: { total: number; exportMs: number; encodeMs: number; setItemMs: number | null; readBackMs: number };
  deleteWithVacuum: number;
  open: number | null;
  perStatementSave: number | null;
  progress: Record<ProgressRange, { cold: number; median: number; max: number }>;
  originChars: number;
}

export interface HistoryOptions {
  runs: number;
  progressRuns: number;
  perStatementRuns: number;
}

// The Part's literal form: every statement is its own write and save (n + 1 saves).
async function saveSessionPerStatement(result: SessionResult): Promise<number> {
  const db = await getDatabase();
  await db.execAsync(INSERT_SESSION, sessionParams(result, sessionCounts(result)));
  const id = Number((await db.getFirstAsync("SELECT last_insert_rowid() as id"))?.id);
  for (const [index, answer] of result.results.entries())
    await db.execAsync(INSERT_ANSWER, answerParams(id, index, answer));
  if (!(await getSession(id))) throw new Error("Failed to retrieve saved session");
  return id;
}

function openOver(storage: Storage): void {
  resetDatabaseForTests();
  setImageStorage(storage);
}

// `target` holds the image whenever it fits the quota; a history over the quota is measured
// on an unbounded stand-in, without the storage write.
export async function measureHistory(
  build: QuestionBuilder,
  kind: DrillKind,
  sessions: number,
  options: HistoryOptions,
  target: Storage,
): Promise<HistoryFigures> {
  const clock = Date.now();
  const building = new QuotaStorage(Number.POSITIVE_INFINITY);
  openOver(building);
  await addHistory(build, kind, sessions, clock);
  let db = await getDatabase();
  const image = db.export();
  const text = encodeImage(image);
  const overQuota = text.length > MAX_IMAGE_CHARS;
  const storage = overQuota ? building : target;
  if (!overQuota) {
    target.clear();
    target.setItem(DB_STORAGE_KEY, text);
    openOver(target);
    db = await getDatabase();
  }

  const random = seededRandom(99);
  const drill = () => makeDrill(build, kind, random, clock);
  const totals: number[] = [];
  const deletes: number[] = [];
  const exports: number[] = [];
  const encodes: number[] = [];
  const setItems: number[] = [];
  const readBacks: number[] = [];
  for (let run = 0; run < options.runs; run++) {
    const [saveMs, saved] = await timed(() => saveSession(drill()));
    totals.push(saveMs);
    const [exportMs, bytes] = await timed(() => db.export());
    exports.push(exportMs);
    const [encodeMs, encoded] = await timed(() => encodeImage(bytes));
    encodes.push(encodeMs);
    if (!overQuota) setItems.push((await timed(() => storage.setItem(DB_STORAGE_KEY, encoded)))[0]);
    readBacks.push((await timed(() => getSession(saved.id)))[0]);
    deletes.push((await timed(() => deleteSession(saved.id)))[0]);
  }

  const perStatement: number[] = [];
  for (let run = 0; run < options.perStatementRuns && !overQuota; run++) {
    const [ms, id] = await timed(() => saveSessionPerStatement(drill()));
    perStatement.push(ms);
    await deleteSession(id);
  }

  const opens: number[] = [];
  for (let run = 0; run < options.runs && !overQuota; run++) {
    openOver(storage);
    opens.push((await timed(() => getDatabase()))[0]);
  }

  const progress = {} as HistoryFigures["progress"];
  for (const range of ["7D", "30D", "All"] as ProgressRange[]) {
    const [cold] = await timed(() => loadProgress(range, clock));
    const runs: number[] = [];
    for (let run = 0; run < options.progressRuns; run++) runs.push((await timed(() => loadProgress(range, clock)))[0]);
    progress[range] = { cold, median: median(runs), max: Math.max(...runs) };
  }

  let originChars = 0;
  for (let i = 0; i < storage.length; i++) {
    const key = storage.key(i)!;
    originChars += key.length + storage.getItem(key)!.length;
  }

  return {
    sessions,
    imageBytes: image.length,
    jsonChars: text.length,
    overQuota,
    save: {
      total: median(totals),
      exportMs: median(exports),
      encodeMs: median(encodes),
      setItemMs: setItems.length ? median(setItems) : null,
      readBackMs: median(readBacks),
    },
    deleteWithVacuum: median(deletes),
    open: opens.length ? median(opens) : null,
    perStatementSave: perStatement.length ? median(perStatement) : null,
    progress,
    originChars,
  };
}

export interface CapacityFigures {
  name: string;
  answers: number;
  charsPerSession: number;
  estimate: number;
  counted: number | null;
  imageBytesAtLimit: number | null;
}

// Sessions that fit: estimated from the growth over a few saves, and (when `count` is set)
// counted by saving one by one until a save is refused even after VACUUM.
export async function measureCapacity(
  build: QuestionBuilder,
  kind: DrillKind,
  count: boolean,
  storage: Storage,
): Promise<CapacityFigures> {
  storage.clear();
  openOver(storage);
  const db = await getDatabase();
  const random = seededRandom(5);
  const stored = () => storage.getItem(DB_STORAGE_KEY)!.length;
  const base = stored();
  // The image grows by whole pages: sample until it has grown by many of them.
  let sample = 0;
  let answers = 0;
  while (sample < 10 || stored() - base < 200_000) {
    answers = (await saveSession(makeDrill(build, kind, random, Date.now()))).answered;
    sample++;
  }
  const charsPerSession = (stored() - base) / sample;
  const estimate = Math.floor((MAX_IMAGE_CHARS - base) / charsPerSession);
  let counted: number | null = null;
  let imageBytesAtLimit: number | null = null;
  if (count) {
    let saved = sample;
    for (;;) {
      try {
        await saveSession(makeDrill(build, kind, random, Date.now()));
        saved++;
      } catch (error) {
        if (!(error instanceof PersistError) || !error.storageFull) throw error;
        break;
      }
    }
    counted = saved;
    imageBytesAtLimit = db.export().length;
  }
  return {
    name: kind.name,
    answers,
    charsPerSession: Math.round(charsPerSession),
    estimate,
    counted,
    imageBytesAtLimit,
  };
}
