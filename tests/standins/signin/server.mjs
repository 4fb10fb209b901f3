// Loopback HTTPS stand-in of the sign-in service's frontend API (host clerk.terrix.test):
// the environment, the client and its client token, password sign-in with the e-mail
// code second factor, sessions, organisation memberships and signed session tokens.
// Test controls live under /__standin/. Run as a script for tests/standins/start.
import { randomBytes } from "node:crypto";
import { readFileSync } from "node:fs";
import { createServer } from "node:https";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { publishableKeyFor } from "./publishableKey.mjs";
import {
  clientJson,
  environmentJson,
  errorJson,
  membershipsJson,
  sessionJson,
  sessionToken,
  signInJson,
  userJson,
} from "./resources.mjs";

const fixture = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), "accounts.json"), "utf8"));
export const EMAIL_CODE = fixture.emailCode;
export const ACCOUNTS = fixture.accounts.map((account, index) => ({
  ...account,
  userId: `user_${String(index + 1).padStart(4, "0")}${account.username.replace(/\W/g, "")}`,
  emailId: `idn_email_${index + 1}`,
}));

const newId = (prefix) => `${prefix}_${randomBytes(12).toString("hex")}`;
const accountById = (userId) => ACCOUNTS.find((account) => account.userId === userId);
const findAccount = (identifier) => {
  const wanted = String(identifier ?? "")
    .trim()
    .toLowerCase();
  return ACCOUNTS.find((a) => a.username.toLowerCase() === wanted || a.email.toLowerCase() === wanted);
};

class Failure {
  constructor(status, code, message) {
    this.status = status;
    this.body = errorJson(code, message);
  }
}

function createState(log) {
  const clients = new Map();
  const requests = [];
  const faults = [];
  const stalled = [];
  return {
    clients,
    requests,
    faults,
    stalled,
    log,
    reset() {
      clients.clear();
      requests.length = 0;
      faults.length = 0;
    },
  };
}

function touchClient(client) {
  client.updatedAt = Date.now();
}

function newSession(client, account) {
  const now = Date.now();
  const session = {
    id: newId("sess"),
    userId: account.userId,
    activeOrganizationId: null,
    pendingTask: account.pendingTask ?? null,
    createdAt: now,
    lastActiveAt: now,
  };
  client.sessions = [session];
  client.lastActiveSessionId = session.id;
  return session;
}

function hasLiveSession(client) {
  return client.sessions.length > 0;
}

function signInAttemptFor(client, id) {
  if (!client.signIn || client.signIn.id !== id)
    throw new Failure(404, "resource_not_found", "Sign-in attempt not found.");
  return client.signIn;
}

function createSignIn(client, form) {
  if (hasLiveSession(client)) throw new Failure(400, "session_exists", "You're already signed in.");
  const account = findAccount(form.identifier);
  if (!account) throw new Failure(422, "form_identifier_not_found", "Couldn't find your account.");
  if (account.locked)
    throw new Failure(403, "user_locked", "Your account is locked. Contact your centre to unlock it.");
  if (form.password !== account.password) {
    throw new Failure(422, "form_password_incorrect", "Password is incorrect. Try again, or use another method.");
  }
  const attempt = {
    id: newId("sia"),
    userId: account.userId,
    identifier: String(form.identifier).trim(),
    status: "complete",
    createdSessionId: null,
    secondFactorStatus: null,
  };
  if (account.secondFactor) attempt.status = "needs_second_factor";
  else attempt.createdSessionId = newSession(client, account).id;
  client.signIn = attempt;
  return attempt;
}

function sessionFor(client, id) {
  const session = client.sessions.find((s) => s.id === id);
  if (!session) throw new Failure(404, "resource_not_found", "Session not found.");
  return session;
}

// Resolves one frontend-API request against the client; returns [status, body].
function route(state, client, method, segments, query, form) {
  const ok = (response) => [200, { response, client: client ? clientJson(client, accountById) : null }];
  const path = segments.join("/");
  if (method === "GET" && path === "v1/environment") return [200, environmentJson()];
  if (method === "GET" && path === "v1/client")
    return [200, { response: client ? clientJson(client, accountById) : null, client: null }];
  if (!client) throw new Failure(404, "client_not_found", "No client.");
  if (method === "POST" && path === "v1/client/sign_ins") {
    const attempt = createSignIn(client, form);
    return ok(signInJson(attempt, accountById(attempt.userId)));
  }
  if (method === "POST" && segments[2] === "sign_ins" && segments[4] === "prepare_second_factor") {
    const attempt = signInAttemptFor(client, segments[3]);
    if (form.strategy !== "email_code")
      throw new Failure(422, "strategy_for_user_invalid", "That verification method is not available.");
    attempt.secondFactorStatus = "unverified";
    state.log(`[signin stand-in] e-mail code for ${accountById(attempt.userId).email}: ${EMAIL_CODE}`);
    return ok(signInJson(attempt, accountById(attempt.userId)));
  }
  if (method === "POST" && segments[2] === "sign_ins" && segments[4] === "attempt_second_factor") {
    const attempt = signInAttemptFor(client, segments[3]);
    if (form.code !== EMAIL_CODE) throw new Failure(422, "form_code_incorrect", "The code you entered is incorrect.");
    attempt.status = "complete";
    attempt.secondFactorStatus = "verified";
    attempt.createdSessionId = newSession(client, accountById(attempt.userId)).id;
    return ok(signInJson(attempt, accountById(attempt.userId)));
  }
  if (method === "POST" && segments[2] === "sessions" && segments[4] === "touch") {
    const session = sessionFor(client, segments[3]);
    if (form.active_organization_id !== undefined) session.activeOrganizationId = form.active_organization_id || null;
    session.lastActiveAt = Date.now();
    client.lastActiveSessionId = session.id;
    return ok(sessionJson(session, accountById(session.userId)));
  }
  if (method === "POST" && segments[2] === "sessions" && segments[4] === "tokens") {
    const session = sessionFor(client, segments[3]);
    const scoped = {
      ...session,
      activeOrganizationId: "organization_id" in form ? form.organization_id || null : session.activeOrganizationId,
    };
    return [200, { object: "token", jwt: sessionToken(scoped, accountById(session.userId)) }];
  }
  if (method === "DELETE" && path === "v1/client/sessions") {
    client.sessions = [];
    client.lastActiveSessionId = null;
    client.signIn = null;
    return ok(clientJson(client, accountById));
  }
  if (method === "POST" && segments[2] === "sessions" && (segments[4] === "end" || segments[4] === "remove")) {
    const session = sessionFor(client, segments[3]);
    client.sessions = client.sessions.filter((s) => s !== session);
    if (client.lastActiveSessionId === session.id) client.lastActiveSessionId = null;
    return ok(sessionJson(session, accountById(session.userId)));
  }
  if (segments[1] === "me") {
    const session = client.sessions.find(
      (s) => s.id === (query.get("_clerk_session_id") ?? client.lastActiveSessionId),
    );
    if (!session) throw new Failure(401, "signed_out", "You are signed out.");
    const account = accountById(session.userId);
    if (method === "GET" && path === "v1/me") return ok(userJson(account));
    if (method === "GET" && path === "v1/me/organization_memberships") {
      const data = membershipsJson(account);
      return ok({ data, total_count: data.length });
    }
    if (method === "GET" && /^v1\/me\/organization_(invitations|suggestions)$/.test(path))
      return ok({ data: [], total_count: 0 });
  }
  throw new Failure(404, "resource_not_found", `No route for ${method} /${path}.`);
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on("data", (chunk) => chunks.push(chunk));
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

function send(res, status, body, headers = {}) {
  const text = body === null ? "" : JSON.stringify(body);
  res.writeHead(status, {
    "content-type": "application/json",
    "access-control-expose-headers": "authorization",
    ...headers,
  });
  res.end(text);
}

async function control(state, req, res, url) {
  const name = url.pathname.slice("/__standin/".length);
  const body = req.method === "POST" ? await readBody(req) : "";
  const input = body ? JSON.parse(body) : {};
  if (name === "reset") {
    state.reset();
    return send(res, 200, { ok: true });
  }
  if (name === "requests") return send(res, 200, state.requests);
  if (name === "clients") {
    return send(
      res,
      200,
      [...state.clients.values()].map((c) => ({
        id: c.id,
        sessions: c.sessions.map((s) => ({ id: s.id, userId: s.userId, activeOrganizationId: s.activeOrganizationId })),
      })),
    );
  }
  if (name === "fault") {
    state.faults.push({
      path: input.path,
      status: input.status ?? 500,
      code: input.code ?? "internal_error",
      message: input.message ?? "Stand-in fault",
      stall: Boolean(input.stall),
    });
    return send(res, 200, { ok: true });
  }
  return send(res, 404, { error: `unknown control ${name}` });
}

async function handle(state, req, res) {
  const url = new URL(req.url, "https://clerk.terrix.test");
  if (url.pathname.startsWith("/__standin/")) return control(state, req, res, url);
  const body = await readBody(req);
  const method = (url.searchParams.get("_method") ?? req.method).toUpperCase();
  const authorization = req.headers.authorization;
  state.requests.push({
    method,
    path: url.pathname,
    query: Object.fromEntries(url.searchParams),
    originPresent: "origin" in req.headers,
    origin: req.headers.origin ?? null,
    authorization: authorization ?? null,
    cookiePresent: "cookie" in req.headers,
  });
  const faultIndex = state.faults.findIndex((f) => f.path === url.pathname);
  if (faultIndex >= 0) {
    const [fault] = state.faults.splice(faultIndex, 1);
    if (fault.stall) {
      state.stalled.push(res);
      return undefined;
    }
    return send(res, fault.status, errorJson(fault.code, fault.message));
  }
  const form = Object.fromEntries(new URLSearchParams(body));
  let client = authorization ? state.clients.get(authorization) : undefined;
  if (!client && method !== "GET") {
    const now = Date.now();
    client = {
      id: newId("client"),
      token: newId("client_token"),
      sessions: [],
      signIn: null,
      lastActiveSessionId: null,
      createdAt: now,
      updatedAt: now,
    };
    state.clients.set(client.token, client);
  }
  const tokenHeader = client ? { authorization: client.token } : {};
  try {
    const [status, payload] = route(
      state,
      client,
      method,
      url.pathname.split("/").filter(Boolean),
      url.searchParams,
      form,
    );
    if (client && method !== "GET") touchClient(client);
    return send(res, status, payload, tokenHeader);
  } catch (error) {
    if (!(error instanceof Failure)) throw error;
    return send(res, error.status, error.body, tokenHeader);
  }
}

// Starts the stand-in; port 0 picks a free one. Resolves once it listens.
/** @param {{ port?: number, certFile: string, keyFile: string, host?: string, log?: (line: string) => void }} options */
export async function start({
  port = 0,
  certFile,
  keyFile,
  host = "127.0.0.1",
  log = (line) => console.log(line),
} = {}) {
  const state = createState(log);
  const server = createServer({ cert: readFileSync(certFile), key: readFileSync(keyFile) }, (req, res) => {
    handle(state, req, res).catch((error) => {
      log(`[signin stand-in] ${error?.stack ?? error}`);
      if (!res.headersSent) send(res, 500, errorJson("internal_error", "Stand-in failure."));
    });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, resolve);
  });
  const close = () =>
    new Promise((resolve) => {
      for (const res of state.stalled.splice(0)) res.destroy();
      server.closeAllConnections();
      server.close(() => resolve());
    });
  return { port: server.address().port, publishableKey: publishableKeyFor(), close };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  // `make run` starts the stand-ins with seed data; then the demo accounts are announced.
  const demo = process.argv.includes("--demo") || process.env.STANDIN_SEED === "1";
  const { port } = await start({
    port: Number(process.env.STANDIN_PORT ?? 47444),
    certFile: process.env.STANDIN_CERT,
    keyFile: process.env.STANDIN_KEY,
  });
  console.log(`signin listening on ${port}`);
  if (demo) {
    console.log(
      `[signin stand-in] demo accounts: demo.student / terrix-demo, demo.admin / terrix-admin (e-mail code ${EMAIL_CODE}, also printed here when sent)`,
    );
  }
  process.on("SIGTERM", () => process.exit(0));
}
