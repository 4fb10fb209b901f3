import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS } from "../../store";
import { chooseSetup, initialSetup, parseQuestionCount, toRecord, type SetupChoice } from "./setupState";

describe("set-up state", () => {
  it.each([
    ["10abc", 10],
    [" 15", 15],
    ["30", 30],
    ["1", 1],
    ["abc", 5],
    ["0", 5],
    ["-5", 5],
    ["99", 5],
    ["", 5],
  ])("question count %j starts at %i", (text, count) => {
    expect(parseQuestionCount(text)).toBe(count);
  });

  it.each([
    ["Listening", { listening_level: "", listening_speed: "" }, "Prefoundation", "Normal"],
    ["Flash", { flash_level: "", flash_speed: "" }, "Foundation", "Normal"],
    ["Flash", { flash_level: "Prefoundation", flash_speed: "Medium" }, "Prefoundation", "Medium"],
    ["Listening", { listening_level: "Construction", listening_speed: "Faster" }, "Construction", "Faster"],
  ] as const)("%s with %o starts at %s, %s", (type, stored, level, speed) => {
    expect(initialSetup(type, { ...DEFAULT_SETTINGS, ...stored })).toMatchObject({
      mode: "Structured",
      level,
      speed,
      digits: 1,
      rows: [3, 5, 7],
      formula: "None",
      subtraction: false,
    });
  });

  it.each<[string, SetupChoice[], number[]]>([
    ["1 → 4", [{ kind: "digits", digits: 4 }], [5]],
    [
      "4 → 2",
      [
        { kind: "digits", digits: 4 },
        { kind: "digits", digits: 2 },
      ],
      [3],
    ],
    [
      "3 → 3",
      [
        { kind: "digits", digits: 3 },
        { kind: "row", rows: 9 },
        { kind: "digits", digits: 3 },
      ],
      [3],
    ],
    ["+12", [{ kind: "row", rows: 12 }], [3, 5, 7, 12]],
    [
      "+12, −5",
      [
        { kind: "row", rows: 12 },
        { kind: "row", rows: 5 },
      ],
      [3, 7, 12],
    ],
    [
      "+12, −5, +5",
      [
        { kind: "row", rows: 12 },
        { kind: "row", rows: 5 },
        { kind: "row", rows: 5 },
      ],
      [3, 7, 12, 5],
    ],
  ])("rows after %s", (_, choices, rows) => {
    const state = choices.reduce(chooseSetup, initialSetup("Listening", DEFAULT_SETTINGS));
    expect(state.rows).toEqual(rows);
  });

  it("builds each mode's record with its keys in order", () => {
    const start = { ...initialSetup("Listening", DEFAULT_SETTINGS), numQuestions: 10 };
    expect(JSON.stringify(toRecord("Listening", start))).toBe(
      '{"mode":"Structured","level":"Prefoundation","practiceType":"Listening","numQuestions":10,"speed":"Normal"}',
    );
    const custom = [
      { kind: "mode", mode: "Custom" },
      { kind: "formula", formula: "Big Friends" },
      { kind: "subtraction" },
      { kind: "row", rows: 3 },
    ] satisfies SetupChoice[];
    const state = custom.reduce<typeof start>(chooseSetup, start);
    expect(JSON.stringify(toRecord("Listening", state))).toBe(
      '{"mode":"Custom","practiceType":"Listening","digits":1,"rows":[5,7],"formula":"Big Friends","subtraction":true,"numQuestions":10,"speed":"Normal"}',
    );
    expect(toRecord("Flash", state)).toMatchObject({ formula: "None", subtraction: false });
  });

  it("hands over a copy of the rows", () => {
    const state = chooseSetup(initialSetup("Flash", DEFAULT_SETTINGS), { kind: "mode", mode: "Custom" });
    const record = toRecord("Flash", state);
    expect(record.mode === "Custom" && record.rows).not.toBe(state.rows);
  });
});
