// @vitest-environment node
import { describe, expect, it } from "vitest";
import { mergeManageList } from "./manageList";

describe("mergeManageList", () => {
  const at = (hour: number) => `2025-03-05T0${hour}:00:00Z`;
  it("orders newest first, posts before notifications on a tie, unreadable times last", () => {
    const posts = [
      { id: "p1", updatedAt: at(2) },
      { id: "p2", updatedAt: at(1) },
      { id: "p3", updatedAt: "garbage" },
    ];
    const notifications = [{ id: "n0" }, { id: "n1", updatedAt: at(2) }, { id: "n2", updatedAt: at(3) }];
    const merged = mergeManageList(posts, notifications);
    expect(merged.map((entry) => `${entry.kind}:${entry.item.id}`)).toEqual([
      "update:n2",
      "post:p1",
      "update:n1",
      "post:p2",
      "post:p3",
      "update:n0",
    ]);
  });
});
