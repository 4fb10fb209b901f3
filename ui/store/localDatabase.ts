// The window's one handle to the in-memory SQLite database. Every logical operation runs as one
// transaction followed by exactly one save of the whole image; when the save fails, the
// connection is rebuilt from the last saved bytes so that memory never holds what storage lacks.
// A set-aside copy of an unreadable database never keeps a save from fitting.
import type { Database, SqlJsStatic } from "sql.js";
import { localDayKey } from "./calendar";
import { encodeImage } from "./imageCodec";
import {
  isQuotaExceeded,
  PersistError,
  UNREADABLE_KEY,
  writeStoredImage,
  writeStoredImageMakingRoom,
} from "./imageStorage";
import { warnStore } from "./storeLog";

export type SqlParam = number | string | null;

// local_day(epoch ms): the "YYYY-MM-DD" of the local date, as localDayKey gives it.
export const LOCAL_DAY_FUNCTION = "local_day";
export type SqlRow = Record<string, SqlParam>;

// Synchronous access to the connection inside a unit of work.
export interface SqlRunner {
  run(sql: string, params?: SqlParam[]): void;
  first<T extends SqlRow = SqlRow>(sql: string, params?: SqlParam[]): T | null;
  all<T extends SqlRow = SqlRow>(sql: string, params?: SqlParam[]): T[];
}

export interface UnitOptions {
  // VACUUM between COMMIT and the save, so that freed pages leave the stored image.
  vacuum?: boolean;
}

// Told the length of a set-aside copy that a save removed to make room.
export type SetAsideRemoved = (length: number) => void;

export const reportSetAsideRemoved: SetAsideRemoved = (length) =>
  warnStore(
    `The unreadable database kept under "${UNREADABLE_KEY}" (${length} characters) was removed to make room for the practice history.`,
  );

const hasParams = (params?: SqlParam[]): params is SqlParam[] => !!params && params.length > 0;

export class LocalDatabase {
  private connection: Database;
  // The image as it was last stored (or read), for rebuilding memory after a refused save.
  private saved: Uint8Array | null;
  private inUnit = false;
  private nestedAttempt = false;
  private readonly runner: SqlRunner;

  constructor(
    private readonly engine: SqlJsStatic,
    image: Uint8Array | null,
    private readonly setAsideRemoved: SetAsideRemoved = reportSetAsideRemoved,
  ) {
    this.saved = image;
    this.connection = this.connect(image);
    this.runner = {
      run: (sql, params) => this.runStatement(sql, params),
      first: <T extends SqlRow>(sql: string, params?: SqlParam[]): T | null =>
        this.query<T>(sql, params, true).at(0) ?? null,
      all: <T extends SqlRow>(sql: string, params?: SqlParam[]) => this.query<T>(sql, params, false),
    };
  }

  // With parameters only the first statement runs; without (or with []) every statement runs.
  async execAsync(sql: string, params?: SqlParam[]): Promise<void> {
    await this.transactionAsync((tx) => tx.run(sql, params));
  }

  async getFirstAsync<T extends SqlRow = SqlRow>(sql: string, params?: SqlParam[]): Promise<T | null> {
    return this.runner.first<T>(sql, params);
  }

  async getAllAsync<T extends SqlRow = SqlRow>(sql: string, params?: SqlParam[]): Promise<T[]> {
    return this.runner.all<T>(sql, params);
  }

  // Runs `work` between BEGIN and COMMIT, then saves once. The work must be synchronous: an
  // await inside it would let other callers' statements and saves run in the open transaction.
  async transactionAsync<T>(work: (tx: SqlRunner) => T, options: UnitOptions = {}): Promise<T> {
    if (this.inUnit) {
      this.nestedAttempt = true;
      throw new Error("A unit of work cannot start another one");
    }
    this.inUnit = true;
    this.nestedAttempt = false;
    let result: T;
    try {
      this.connection.run("BEGIN");
      try {
        result = work(this.runner);
        if (isThenable(result)) throw new Error("A unit of work must be synchronous");
        if (this.nestedAttempt) throw new Error("A unit of work cannot start another one");
        this.connection.run("COMMIT");
      } catch (error) {
        this.rollback();
        throw error;
      }
    } finally {
      this.inUnit = false;
    }
    this.save(options.vacuum ?? false);
    return result;
  }

  export(): Uint8Array {
    try {
      return this.connection.export();
    } catch (error) {
      // sql.js reports a failed export with the copy's message ("not an error"); the source
      // connection's own error says what is wrong with the image.
      throw this.connectionError() ?? error;
    }
  }

  async persist(): Promise<void> {
    this.save(false);
  }

  // Stores the image; on a full storage VACUUMs and tries once more, and when that is refused too,
  // a set-aside copy gives up its room for one last try. A save that still fails puts memory back
  // to the last stored image and throws a PersistError.
  private save(vacuumFirst: boolean): void {
    let image: Uint8Array;
    try {
      if (vacuumFirst) this.connection.run("VACUUM");
      image = this.export();
      try {
        writeStoredImage(encodeImage(image));
      } catch (error) {
        if (!isQuotaExceeded(error)) throw error;
        this.connection.run("VACUUM");
        image = this.export();
        writeStoredImageMakingRoom(encodeImage(image), this.setAsideRemoved);
      }
    } catch (error) {
      this.restore();
      throw new PersistError(error);
    }
    this.saved = image;
  }

  private restore(): void {
    this.connection.close();
    this.connection = this.connect(this.saved);
  }

  private connect(image: Uint8Array | null): Database {
    const connection = image && image.length > 0 ? new this.engine.Database(image) : new this.engine.Database();
    // A connection setting, not part of the file; inside a transaction it would be a no-op.
    connection.run("PRAGMA foreign_keys = ON");
    // Queries key local days with the page's own calendar: SQLite's 'localtime' takes the offset
    // of an equivalent year for dates past 2037, so its days are wrong around a clock change.
    connection.create_function(LOCAL_DAY_FUNCTION, (ms: number) => localDayKey(new Date(ms)));
    return connection;
  }

  private connectionError(): unknown {
    try {
      this.connection.exec("PRAGMA schema_version");
      return null;
    } catch (error) {
      return error;
    }
  }

  private rollback(): void {
    try {
      this.connection.run("ROLLBACK");
    } catch {
      // The engine already ended the transaction.
    }
  }

  private runStatement(sql: string, params?: SqlParam[]): void {
    if (hasParams(params)) this.connection.run(sql, params);
    else this.connection.run(sql);
  }

  private query<T extends SqlRow>(sql: string, params: SqlParam[] | undefined, firstOnly: boolean): T[] {
    const statement = this.connection.prepare(sql);
    try {
      if (hasParams(params)) statement.bind(params);
      const rows: T[] = [];
      while (statement.step()) {
        rows.push(statement.getAsObject() as T);
        if (firstOnly) break;
      }
      return rows;
    } finally {
      statement.free();
    }
  }
}

function isThenable(value: unknown): boolean {
  return typeof (value as { then?: unknown } | null)?.then === "function";
}
