// Turns a failed sign-in step's error into the text shown on the form, and classifies
// the sign-in statuses and errors that change the flow's course.

export const NO_ACCOUNT_MESSAGE = "No account found. Contact your TERRIX centre.";

const NO_ACCOUNT_CODES = new Set([
  "form_identifier_not_found",
  "form_identifier_invalid",
  "form_invalid_identifier",
  "form_param_format_invalid",
  "form_invalid_parameter_format",
]);
const WRONG_PASSWORD_CODES = new Set(["form_password_incorrect", "form_password_validation_failed"]);

interface ErrorRecord {
  code?: unknown;
  longMessage?: unknown;
  message?: unknown;
  errors?: unknown;
}

interface ReadError {
  code: string;
  text: string;
  shown: string | undefined;
}

function asRecord(value: unknown): ErrorRecord | undefined {
  return typeof value === "object" && value !== null ? (value as ErrorRecord) : undefined;
}

function textOf(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}

// The service's own record is the first entry of `errors` when the SDK wrapped it;
// the outer error's message stands in when that record carries none.
function readError(error: unknown): ReadError {
  const outer = asRecord(error);
  if (!outer) return { code: "", text: "", shown: undefined };
  const inner = Array.isArray(outer.errors) && outer.errors.length > 0 ? asRecord(outer.errors[0]) : undefined;
  const record = inner ?? outer;
  const code = typeof record.code === "string" ? record.code.toLowerCase() : "";
  const shown = textOf(record.longMessage) ?? textOf(record.message) ?? (inner ? textOf(outer.message) : undefined);
  return { code, text: (shown ?? "").toLowerCase(), shown };
}

function mapRead({ code, text, shown }: ReadError, fallback: string): string {
  if (NO_ACCOUNT_CODES.has(code)) return NO_ACCOUNT_MESSAGE;
  if (WRONG_PASSWORD_CODES.has(code)) return "Incorrect password. Try again.";
  if (code.startsWith("form_invalid_username")) return "That username is not valid. Contact your TERRIX centre.";
  const namesIdentifier = text.includes("identifier") && (text.includes("invalid") || text.includes("not found"));
  if (namesIdentifier || text.includes("couldn't find") || text.includes("could not find")) return NO_ACCOUNT_MESSAGE;
  return shown ?? fallback;
}

export function getSignInErrorMessage(error: unknown, fallback = "Authentication failed"): string {
  if (error === undefined || error === null) return fallback;
  return mapRead(readError(error), fallback);
}

// The same mapping for a step result whose error may be absent: null means no error.
export function getOptionalSignInErrorMessage(error: unknown): string | null {
  return error === undefined || error === null ? null : getSignInErrorMessage(error);
}

export function isSessionExistsError(error: unknown): boolean {
  if (error === undefined || error === null) return false;
  const { code, text } = readError(error);
  return code === "session_exists" || text.includes("already signed in") || text.includes("session already exists");
}

export function needsSecondFactor(status: string | null | undefined): boolean {
  return status === "needs_second_factor" || status === "needs_client_trust";
}
