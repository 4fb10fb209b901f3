import { describe, expect, it } from "vitest";
import {
  NO_ACCOUNT_MESSAGE,
  getOptionalSignInErrorMessage,
  getSignInErrorMessage,
  isSessionExistsError,
  needsSecondFactor,
} from "./signInErrors";

const sdkError = (errors: unknown[], message = "Password is incorrect. Try again, or use another method.") =>
  Object.assign(new Error(message), { code: "api_response_error", longMessage: undefined, status: 422, errors });

describe("getSignInErrorMessage", () => {
  it.each([
    ["no error", undefined, "Authentication failed"],
    ["identifier not found", { code: "form_identifier_not_found" }, NO_ACCOUNT_MESSAGE],
    ["identifier invalid", { code: "form_identifier_invalid" }, NO_ACCOUNT_MESSAGE],
    ["invalid identifier", { code: "form_invalid_identifier" }, NO_ACCOUNT_MESSAGE],
    ["param format", { code: "form_param_format_invalid" }, NO_ACCOUNT_MESSAGE],
    ["parameter format", { code: "form_invalid_parameter_format" }, NO_ACCOUNT_MESSAGE],
    ["password code in capitals", { code: "FORM_PASSWORD_INCORRECT" }, "Incorrect password. Try again."],
    ["password validation", { code: "form_password_validation_failed" }, "Incorrect password. Try again."],
    [
      "username prefix",
      { code: "form_invalid_username_chars" },
      "That username is not valid. Contact your TERRIX centre.",
    ],
    ["couldn't find, any case", { longMessage: "We COULDN'T FIND your account" }, NO_ACCOUNT_MESSAGE],
    ["identifier invalid text", { message: "Identifier is invalid" }, NO_ACCOUNT_MESSAGE],
    ["identifier not found text", { message: "identifier not found" }, NO_ACCOUNT_MESSAGE],
    ["could not find text", { message: "could not find user" }, NO_ACCOUNT_MESSAGE],
    ["identifier alone", { message: "identifier" }, "identifier"],
    ["long message wins, case kept", { longMessage: "L", message: "M" }, "L"],
    ["empty record", {}, "Authentication failed"],
    ["thrown string", "boom", "Authentication failed"],
    ["thrown null", null, "Authentication failed"],
    [
      "SDK error reads errors[0]",
      sdkError([
        {
          code: "form_password_incorrect",
          message: "Password is incorrect.",
          longMessage: "Password is incorrect. Try again.",
        },
      ]),
      "Incorrect password. Try again.",
    ],
    ["SDK error with empty errors", sdkError([], "Outer sentence"), "Outer sentence"],
    ["inner record without messages", sdkError([{ code: "mystery" }], "Outer"), "Outer"],
    [
      "inner record message kept",
      sdkError([{ code: "user_locked", longMessage: "Locked for 30 minutes." }], "x"),
      "Locked for 30 minutes.",
    ],
  ])("%s", (_name, error, expected) => {
    expect(getSignInErrorMessage(error)).toBe(expected);
  });

  it("uses the given fallback", () => {
    expect(getSignInErrorMessage(undefined, "X")).toBe("X");
    expect(getSignInErrorMessage({}, "X")).toBe("X");
  });

  it.each([
    [undefined, null],
    [null, null],
    [{ code: "form_password_incorrect" }, "Incorrect password. Try again."],
    [{}, "Authentication failed"],
  ])("companion form for %j", (error, expected) => {
    expect(getOptionalSignInErrorMessage(error)).toBe(expected);
  });
});

describe("isSessionExistsError", () => {
  it.each([
    [{ code: "session_exists" }, true],
    [sdkError([{ code: "session_exists" }], "You're already signed in."), true],
    [{ message: "You're already signed in." }, true],
    [{ longMessage: "Session already exists" }, true],
    [undefined, false],
    [{ code: "form_password_incorrect" }, false],
  ])("%j → %s", (error, expected) => {
    expect(isSessionExistsError(error)).toBe(expected);
  });
});

describe("needsSecondFactor", () => {
  it.each([
    ["needs_second_factor", true],
    ["needs_client_trust", true],
    ["complete", false],
    ["needs_first_factor", false],
    [undefined, false],
  ])("%s → %s", (status, expected) => {
    expect(needsSecondFactor(status)).toBe(expected);
  });
});
