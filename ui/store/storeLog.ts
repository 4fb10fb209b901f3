// The store's warnings: one line on the console under "[Store]", and the same text as a Warn line
// in the native log. The console line stands alone when the native log cannot be reached.
import { consoleLogger } from "../host/consoleLog";
import { warn as nativeWarn } from "../host/log";

const log = consoleLogger("[Store]");

export function warnStore(message: string): void {
  const line = log.error(message);
  nativeWarn(line).catch(() => {});
}
