// @vitest-environment node
import { describe, expect, it } from "vitest";
import { runInTimeZone } from "../test/timeZone";
import { displayText, feedItems, formatLongDate, formatShortDate, itemKey, postDate, requireList } from "./feedValues";

runInTimeZone("UTC");

describe("requireList", () => {
  const item = { id: 1 };
  it.each([[[]], [[item]]])("passes the list %j on", (list) => {
    expect(requireList(list, "posts")).toBe(list);
  });
  it.each([[undefined], [null], [{}], ["abc"], [5], [true]])("refuses %j", (answer) => {
    expect(() => requireList(answer, "posts")).toThrow(new Error("The backend sent no list of posts."));
  });
});

describe("feedItems and itemKey", () => {
  it("keeps records only and keys them by id or position", () => {
    const items = feedItems([null, { id: "a" }, 5, "x", [1], { id: 7 }, { id: { x: 1 } }]);
    expect(items.map(itemKey)).toEqual(["id:a", "id:7", "at:2"]);
  });
});

describe("displayText", () => {
  it.each([
    ["x", "x"],
    [12, "12"],
    [null, ""],
    [{ en: "x" }, ""],
    [true, ""],
    [NaN, ""],
  ])("%j shows %j", (value, text) => {
    expect(displayText(value)).toBe(text);
  });
});

describe("formatLongDate", () => {
  it.each([
    ["2025-03-05T09:30:00.000Z", "March 5, 2025"],
    ["2025-03-05 09:30:00", "March 5, 2025"],
    ["garbage", ""],
    ["", ""],
    [null, ""],
    [undefined, ""],
    [1741167000000, ""],
  ])("%j reads %j", (value, text) => {
    expect(formatLongDate(value)).toBe(text);
  });
});

describe("postDate", () => {
  const createdAt = "2025-03-05T09:30:00Z";
  it.each([
    [{ createdAt, publishedAt: "2025-03-07T08:00:00Z" }, "March 7, 2025"],
    [{ createdAt }, "March 5, 2025"],
    [{ createdAt, publishedAt: null }, "March 5, 2025"],
    [{ createdAt, publishedAt: "" }, "March 5, 2025"],
  ])("%j is dated %j", (post, text) => {
    expect(postDate(post)).toBe(text);
  });
});

describe("formatShortDate", () => {
  it.each([
    ["2025-03-05T09:30:00Z", "3/5/2025"],
    ["garbage", ""],
  ])("%j reads %j", (value, text) => {
    expect(formatShortDate(value)).toBe(text);
  });
});
