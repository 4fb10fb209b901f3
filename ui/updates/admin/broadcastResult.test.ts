// @vitest-environment node
import { describe, expect, it } from "vitest";
import { broadcastResultClass } from "./broadcastResult";

describe("broadcastResultClass", () => {
  it.each([
    [{ ok: true, text: "Notification sent!" }, "text-emerald-600"],
    [{ ok: false, text: "Notification not sent (500)" }, "text-red-600"],
  ])("%j is %s", (result, className) => {
    expect(broadcastResultClass(result)).toBe(className);
  });
});
