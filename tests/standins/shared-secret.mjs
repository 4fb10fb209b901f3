// Session tokens shared by the two stand-ins: the sign-in stand-in signs them, the
// backend stand-in verifies them (HS256 JWT with a fixed test-only secret).
import { createHmac, timingSafeEqual } from "node:crypto";

export const SHARED_SECRET = "calvorin-terrix-test-signing-secret";

const encode = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");

function signature(input) {
  return createHmac("sha256", SHARED_SECRET).update(input).digest("base64url");
}

export function signSessionToken(claims) {
  const input = `${encode({ alg: "HS256", typ: "JWT" })}.${encode(claims)}`;
  return `${input}.${signature(input)}`;
}

// The claims of a well-signed, unexpired token, or null.
export function verifySessionToken(token, nowSeconds = Math.floor(Date.now() / 1000)) {
  if (typeof token !== "string") return null;
  const parts = token.split(".");
  if (parts.length !== 3) return null;
  const expected = Buffer.from(signature(`${parts[0]}.${parts[1]}`));
  const given = Buffer.from(parts[2]);
  if (expected.length !== given.length || !timingSafeEqual(expected, given)) return null;
  try {
    const claims = JSON.parse(Buffer.from(parts[1], "base64url").toString("utf8"));
    if (typeof claims.exp === "number" && claims.exp <= nowSeconds) return null;
    return claims;
  } catch {
    return null;
  }
}
