// Console lines under the fixed prefixes ("[API]", "[SignIn]", "[App]", ...): an area takes
// one logger for its prefix, so the prefix is written once and every line has one form, the
// prefix, a space and the message, with any details as further console arguments. The
// console method is looked up at each call, so a test's spy on it sees the line.
type ConsoleMethod = "log" | "info" | "warn" | "error";

/** Writes one line and returns its text, for a caller that also sends it elsewhere. */
export type ConsoleLine = (message: string, ...details: unknown[]) => string;

export type ConsoleLogger = Record<ConsoleMethod, ConsoleLine>;

/** A logger for one prefix; without one, each message is written as it is. */
export function consoleLogger(prefix?: string): ConsoleLogger {
  const line =
    (method: ConsoleMethod): ConsoleLine =>
    (message, ...details) => {
      const text = prefix === undefined ? message : `${prefix} ${message}`;
      console[method](text, ...details);
      return text;
    };
  return { log: line("log"), info: line("info"), warn: line("warn"), error: line("error") };
}
