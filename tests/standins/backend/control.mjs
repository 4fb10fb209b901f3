// Test controls of the backend stand-in, under /__standin/ (the app never calls them):
//   GET  health                 readiness
//   POST reset {seed}           restore a seed ("sample", "empty", "many", "odd")
//   GET  requests               what arrived since the last reset: method, path with
//                               query, raw header pairs in arrival order, body
//   POST script {method, path, status, headers, body | bodyBase64, delayMs, times}
//                               the next `times` (default 1) matching requests get this
//                               raw answer (a missing method or path matches any;
//                               bodyBase64 gives raw bytes)
//   POST mode {list, mode}      switch "/posts" or "/notifications" to answer "204",
//                               "empty", "null", "500", "slow" (after 2 s), "oversize"
//                               (10,485,761 bytes) or "normal"
import { SEED_NAMES } from "./seeds.mjs";

export const OVERSIZE_BYTES = 10485761;
const MODES = ["204", "empty", "null", "500", "slow", "oversize", "normal"];

function modeAnswer(mode) {
  switch (mode) {
    case "204":
      return { status: 204, body: "" };
    case "empty":
      return { status: 200, body: "" };
    case "null":
      return { status: 200, body: "null" };
    case "500":
      return { status: 500, body: JSON.stringify({ detail: "Stand-in failure" }) };
    case "slow":
      return { delayMs: 2000 };
    case "oversize":
      return { status: 200, body: "a".repeat(OVERSIZE_BYTES), headers: { "Content-Type": "text/plain" } };
    default:
      return null;
  }
}

export function createControl(store) {
  const state = { requests: [], scripts: [], modes: {} };
  const reset = (seedName) => {
    store.reset(seedName);
    state.requests.length = 0;
    state.scripts.length = 0;
    state.modes = {};
  };

  return {
    record(request) {
      state.requests.push(request);
    },
    // A scripted or mode answer for this request, if one applies.
    override(method, path) {
      const at = state.scripts.findIndex((s) => (!s.method || s.method === method) && (!s.path || s.path === path));
      if (at >= 0) {
        const script = state.scripts[at];
        if (--script.times <= 0) state.scripts.splice(at, 1);
        return script;
      }
      const list = path.split("?")[0].slice(1);
      return method === "GET" && state.modes[list] ? modeAnswer(state.modes[list]) : null;
    },
    handle(method, name, json) {
      if (method === "GET" && name === "health") return { status: 200, body: { ok: true } };
      if (method === "GET" && name === "requests") return { status: 200, body: state.requests };
      if (method === "POST" && name === "reset") {
        const seedName = json?.seed ?? "sample";
        if (!SEED_NAMES.includes(seedName)) return { status: 400, body: { detail: `unknown seed '${seedName}'` } };
        reset(seedName);
        return { status: 200, body: { ok: true } };
      }
      if (method === "POST" && name === "script" && json && typeof json === "object") {
        state.scripts.push({ times: 1, ...json });
        return { status: 200, body: { ok: true } };
      }
      if (
        method === "POST" &&
        name === "mode" &&
        ["posts", "notifications"].includes(json?.list) &&
        MODES.includes(json?.mode)
      ) {
        state.modes[json.list] = json.mode === "normal" ? undefined : json.mode;
        return { status: 200, body: { ok: true } };
      }
      return { status: 404, body: { detail: "Unknown control" } };
    },
  };
}
