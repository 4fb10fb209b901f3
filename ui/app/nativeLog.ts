// Start-up milestones and render failures written to the native log, never awaited;
// and the text form of a thrown value used in those lines.
import { consoleLogger } from "../host/consoleLog";
import { error as logError, info as logInfo } from "../host/log";

const log = consoleLogger("[diagnostics]");

export type NativeLogLevel = "error" | "warn" | "info";

export function formatError(value: unknown): string {
  if (value instanceof Error) return `${value.name}: ${value.message}\n${value.stack ?? ""}`;
  return String(value);
}

export function writeNativeLog(level: NativeLogLevel, message: string): void {
  const write = level === "error" ? logError : logInfo;
  write(message).catch((failure: unknown) => {
    log.warn("Failed to write native log", failure);
  });
}
