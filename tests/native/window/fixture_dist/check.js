// Window-test page checks: each result goes to the native log as "CHECK <name> <json>".
const ipc = window.__TERRIX_IPC__;

async function call(cmd, args = {}) {
  return JSON.parse(await ipc(JSON.stringify({ cmd, args })));
}

function report(name, value) {
  return call("plugin:log|log", {
    level: 3,
    message: `CHECK ${name} ${JSON.stringify(value)}`,
    location: "check@check.js:1:1",
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function headersOf(path) {
  const r = await fetch(path);
  return { status: r.status, type: r.headers.get("content-type"), csp: r.headers.get("content-security-policy") };
}

async function firstLoad() {
  await report("origin", location.origin);
  await report("inline-hashed", window.__inlineHashed === true);
  await report("inline-mis-hashed", window.__inlineMisHashed === true);
  const injected = document.createElement("script");
  injected.textContent = "window.__unhashed = true;";
  document.body.appendChild(injected);
  const frame = document.createElement("iframe");
  frame.src = "/crlf.html";
  document.body.appendChild(frame);
  await sleep(500);
  await report("inline-unhashed", window.__unhashed === true);
  await report("violations", window.__violations.filter((d) => d.startsWith("script-src")).length);
  await report("crlf", window.__crlfRan === true);
  await report("style", getComputedStyle(document.getElementById("styled")).color);
  await report("wasm", await headersOf("/sql-wasm.wasm"));
  await report("route", await headersOf("/progress"));
  await report("icon-encoded", await headersOf("/images%2Ficon.png"));
  try {
    await WebAssembly.instantiateStreaming(fetch("/sql-wasm.wasm"));
    await report("instantiate-streaming", "ok");
  } catch (error) {
    await report("instantiate-streaming", String(error));
  }
  await report("storage-before", localStorage.getItem("terrix-desktop-db"));
  localStorage.setItem("terrix-desktop-db", "[1,2,3]");

  await report("proxy", await call("proxy_request", { request: "x" }));
  await report("nope", await call("nope"));
  await report("store", await call("plugin:store|get", { key: "a" }));
  await report("set-title", await call("plugin:window|set_title", { title: "x" }));
  await report("title", await call("plugin:window|title"));
  await call("plugin:log|log", { level: 3, message: "MULTI a\nb", location: "check@check.js:1:1" });
  const delivered = new Promise((resolve) =>
    window.__TERRIX_EVENTS__.connect((listener, payload) => resolve({ listener, payload })),
  );
  await call("plugin:event|listen", { event: "ping", handler: 5 });
  await call("plugin:event|emit", { event: "ping", payload: { n: 1 } });
  await report("event", await delivered);
  // Written as text: the page's own JSON.stringify would refuse a value this deep.
  const deep = "[".repeat(75000) + "]".repeat(75000);
  for (const [name, cmd, key] of [
    ["deep-emit", "plugin:event|emit", "payload"],
    ["deep-proxy", "proxy_request", "request"],
  ]) {
    await report(name, JSON.parse(await ipc(`{"cmd":"${cmd}","args":{"event":"ping","${key}":${deep}}}`)));
  }
  await report("inner-size", await call("plugin:window|inner_size"));
  await report("outer-position", await call("plugin:window|outer_position"));

  const framed = new Promise((resolve) => window.addEventListener("message", (e) => resolve(e.data), { once: true }));
  const sandboxed = document.createElement("iframe");
  sandboxed.setAttribute("sandbox", "allow-scripts");
  sandboxed.src = "/frame.html";
  document.body.appendChild(sandboxed);
  await report("frame", await framed);

  for (const id of ["blank-https", "blank-http", "mail"]) {
    const rect = document.getElementById(id).getBoundingClientRect();
    await call("plugin:inspect|click", { x: rect.x + 3, y: rect.y + rect.height / 2 });
    await sleep(150);
  }
  location.href = "https://example.invalid/";
  await sleep(700);
  await report("after-navigation", location.href);

  sessionStorage.setItem("reloaded", "yes");
  location.reload();
}

async function afterReload() {
  await report("after-reload", await call("plugin:window|title"));
  await report("resize", await call("plugin:inspect|resize", { width: 500, height: 400 }));
  await call("plugin:inspect|close");
}

if (sessionStorage.getItem("reloaded")) afterReload();
else firstLoad();
