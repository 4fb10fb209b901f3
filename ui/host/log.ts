// Native log lines from the UI through "plugin:log|log": one function per level,
// each sending the caller's position (function@file:line:column) taken from the
// stack, with the logger's own frames skipped. Returns the command's promise.
import { invoke } from "./invoke";

export const LogLevel = { Trace: 1, Debug: 2, Info: 3, Warn: 4, Error: 5 } as const;
export type LogLevel = (typeof LogLevel)[keyof typeof LogLevel];

export const ANONYMOUS_FUNCTION = "<anonymous>";

// V8: "    at fn (url:line:col)" or "    at url:line:col".
const V8_FRAME = /^\s*at\s+(?:(.+?)\s+\((.+):(\d+):(\d+)\)|(.+):(\d+):(\d+))\s*$/;
// JSC and SpiderMonkey: "fn@url:line:col" (fn may be empty).
const JSC_FRAME = /^(.*?)@(.+):(\d+):(\d+)$/;

function parseFrame(line: string): string | undefined {
  const v8 = V8_FRAME.exec(line);
  if (v8) {
    const [, fn, file, row, col, bareFile, bareRow, bareCol] = v8;
    if (file) return `${fn.replace(/^async\s+/, "") || ANONYMOUS_FUNCTION}@${file}:${row}:${col}`;
    return `${ANONYMOUS_FUNCTION}@${bareFile}:${bareRow}:${bareCol}`;
  }
  const jsc = JSC_FRAME.exec(line.trim());
  if (jsc) return `${jsc[1] || ANONYMOUS_FUNCTION}@${jsc[2]}:${jsc[3]}:${jsc[4]}`;
  return undefined;
}

// The position of the frame `skip` frames below the top of a stack text. A stack cut
// short (an engine keeps none past an await) gives its deepest frame instead.
export function stackLocation(stack: string, skip: number): string {
  const frames = stack
    .split("\n")
    .map(parseFrame)
    .filter((frame): frame is string => frame !== undefined);
  return frames[skip] ?? frames.at(-1) ?? `${ANONYMOUS_FUNCTION}@unknown:0:0`;
}

// The level function takes the stack itself, so its one frame is the only one of
// this module above the caller, whatever tail calls an engine (JSC) elides later.
const OWN_FRAMES = 1;

function write(level: LogLevel, message: string, location: string): Promise<void> {
  return invoke<void>("plugin:log|log", { level, message, location });
}

function levelFunction(level: LogLevel) {
  return (message: string): Promise<void> => write(level, message, stackLocation(new Error().stack ?? "", OWN_FRAMES));
}

export const trace = levelFunction(LogLevel.Trace);
export const debug = levelFunction(LogLevel.Debug);
export const info = levelFunction(LogLevel.Info);
export const warn = levelFunction(LogLevel.Warn);
export const error = levelFunction(LogLevel.Error);
