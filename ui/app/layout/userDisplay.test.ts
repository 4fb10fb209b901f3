import { describe, expect, it } from "vitest";
import { displayEmail, displayName, initials, type DisplayedUser } from "./userDisplay";

describe("user display", () => {
  it.each<[string, DisplayedUser | null, string, string]>([
    ["two words", { firstName: "mary jane" }, "mary jane", "MJ"],
    ["a leading and a double blank", { firstName: " a  b" }, " a  b", "AB"],
    ["an accented letter", { firstName: "élan" }, "élan", "É"],
    ["an emoji", { firstName: "😀 smile" }, "😀 smile", "😀S"],
    ["three words", { firstName: "ann bea cat" }, "ann bea cat", "AB"],
    ["no first name", { firstName: null, username: "u1" }, "u1", "U"],
    ["neither name", { firstName: null, username: null }, "User", "U"],
    ["an empty first name", { firstName: "", username: "u1" }, "", ""],
    ["no user", null, "User", "U"],
  ])("%s", (_, user, name, letters) => {
    expect(displayName(user)).toBe(name);
    expect(initials(displayName(user))).toBe(letters);
  });

  it.each<[DisplayedUser | null, string | undefined]>([
    [{ emailAddresses: [] }, undefined],
    [{ emailAddresses: [{ emailAddress: "a" }, { emailAddress: "b" }] }, "a"],
    [{}, undefined],
    [null, undefined],
  ])("e-mail of %j is %s", (user, email) => {
    expect(displayEmail(user)).toBe(email);
  });
});
