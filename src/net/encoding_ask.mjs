// Puts questions to encoding_driver (one JSON line each way) and returns its answers in order.
import { execFileSync } from "node:child_process";

export function askDriver(driver, questions) {
  return execFileSync(driver, {
    input: questions.map((q) => JSON.stringify(q)).join("\n") + "\n",
    encoding: "utf8",
    maxBuffer: 1 << 30,
  })
    .split("\n")
    .filter(Boolean)
    .map((l) => JSON.parse(l));
}
