// The backend JSON API of the stand-in: public lists, and the administration endpoints
// behind a session token of an org:admin signed by the sign-in stand-in.
import { verifySessionToken } from "../shared-secret.mjs";

const reply = (status, body) => ({ status, body });
const fail = (status, detail) => reply(status, { detail });

function page(items, query) {
  const bad = [];
  const number = (name, fallback) => {
    const text = query.get(name);
    if (text === null) return fallback;
    if (!/^\d+$/.test(text)) bad.push({ loc: ["query", name], msg: "Input should be a non-negative integer" });
    return Number(text);
  };
  const limit = number("limit", 10);
  const offset = number("offset", 0);
  if (bad.length) return fail(422, bad);
  return reply(200, items.slice(offset, offset + limit));
}

function authorize(headers) {
  const match = /^Bearer (\S+)$/.exec(headers.authorization ?? "");
  if (!match) return fail(401, "Not authenticated");
  const claims = verifySessionToken(match[1]);
  if (!claims) return fail(401, "Invalid token");
  if (claims.org_role !== "org:admin") return fail(403, "Admin role required");
  return null;
}

// Checks a JSON body against string fields (and the allowed values of some).
function validate(body, fields) {
  if (body === undefined) return { error: fail(400, "Invalid JSON body") };
  const errors = [];
  const value = body !== null && typeof body === "object" && !Array.isArray(body) ? body : {};
  const input = {};
  for (const [name, allowed] of Object.entries(fields)) {
    const v = value[name];
    if (v === undefined) errors.push({ loc: ["body", name], msg: "Field required" });
    else if (typeof v !== "string") errors.push({ loc: ["body", name], msg: "Input should be a valid string" });
    else if (allowed && !allowed.includes(v))
      errors.push({ loc: ["body", name], msg: `Input should be ${allowed.map((a) => `'${a}'`).join(" or ")}` });
    else input[name] = v;
  }
  return errors.length ? { error: fail(422, errors) } : { input };
}

const POST_FIELDS = { title: null, content: null, status: ["Draft", "Published"] };
const NOTIFICATION_FIELDS = { title: null, body: null };

// Routes: [pattern, { METHOD: (match, request, store) => reply }, admin]
const routes = [
  [/^\/posts$/, { GET: (m, r, s) => page(s.publishedPosts(), r.query) }, false],
  [/^\/notifications$/, { GET: (m, r, s) => page(s.notifications(), r.query) }, false],
  [
    /^\/admin\/posts$/,
    {
      GET: (m, r, s) => {
        const status = r.query.get("status");
        if (status !== null && !POST_FIELDS.status.includes(status)) {
          return fail(422, [{ loc: ["query", "status"], msg: "Input should be 'Draft' or 'Published'" }]);
        }
        return reply(200, s.adminPosts(status));
      },
      POST: (m, r, s) => {
        const { error, input } = validate(r.json, POST_FIELDS);
        return error ?? reply(201, s.createPost(input));
      },
    },
    true,
  ],
  [
    /^\/admin\/posts\/([^/]+)$/,
    {
      PATCH: (m, r, s) => {
        const { error, input } = validate(r.json, POST_FIELDS);
        if (error) return error;
        const post = s.updatePost(decodeURIComponent(m[1]), input);
        return post ? reply(200, post) : fail(404, "Post not found");
      },
      DELETE: (m, r, s) => (s.remove("posts", decodeURIComponent(m[1])) ? reply(204) : fail(404, "Post not found")),
    },
    true,
  ],
  [
    /^\/admin\/notifications$/,
    {
      GET: (m, r, s) => reply(200, s.notifications()),
      POST: (m, r, s) => {
        const { error, input } = validate(r.json, NOTIFICATION_FIELDS);
        return error ?? reply(201, s.createNotification(input));
      },
    },
    true,
  ],
  [
    /^\/admin\/notifications\/([^/]+)$/,
    {
      DELETE: (m, r, s) =>
        s.remove("notifications", decodeURIComponent(m[1])) ? reply(204) : fail(404, "Notification not found"),
    },
    true,
  ],
];

// request: { method, path, query (URLSearchParams), headers (lower-case names), json }
// where json is the parsed body, undefined when it did not parse, null when empty.
export function route(request, store) {
  for (const [pattern, methods, admin] of routes) {
    const match = pattern.exec(request.path);
    if (!match) continue;
    const handler = methods[request.method];
    if (!handler) return fail(405, "Method not allowed");
    if (admin) {
      const refused = authorize(request.headers);
      if (refused) return refused;
    }
    return handler(match, request, store);
  }
  return fail(404, "Not found");
}
