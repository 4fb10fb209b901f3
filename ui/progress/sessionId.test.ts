// @vitest-environment node
import { expect, it } from "vitest";
import { parseSessionId } from "./sessionId";

it.each([
  ["12", 12],
  ["12abc", 12],
  ["007", 7],
  ["abc", null],
  ["-1", null],
  ["+5", null],
  [" 12", null],
  ["", null],
  [undefined, null],
  ["99999999999999999999", null],
])("%j reads as %s", (text, id) => {
  expect(parseSessionId(text)).toBe(id);
});
