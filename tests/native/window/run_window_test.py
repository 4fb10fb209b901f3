#!/usr/bin/env python3
"""Runs the window-test host under Xvfb for one scenario and checks its log lines,
exit status and standard error. Every run is bounded in time; only the processes it
started are ended. Fails (never skips) when no display can be opened."""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"]
FATAL_TEXTS = ["error while running Calvorin TERRIX", "error while setting up the application",
               "unable to create thread with 8MiB stack", "generated application context"]
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(host, data_home, extra_env=None, use_display=True, timeout=60):
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    env.pop("VITE_CLERK_PUBLISHABLE_KEY", None)
    env.update(extra_env or {})
    command = (XVFB if use_display else []) + [host]
    if not use_display:
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, start_new_session=True)
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, 9)
        out, err = process.communicate()
        failures.append(f"timed out after {timeout} s")
    return process.returncode, out, err


def unescape(text):
    """Undoes the log's escaping of control characters and backslashes."""
    names = {"n": "\n", "r": "\r", "t": "\t"}
    return re.sub(r"\\(.)", lambda m: names.get(m.group(1), m.group(1)), text)


def checks(out):
    found = {}
    for line in out.splitlines():
        m = re.search(r"CHECK (\S+) (.*)$", line)
        if m:
            found.setdefault(m.group(1), []).append(json.loads(unescape(m.group(2))))
    return found


def one(found, name):
    values = found.get(name, [])
    expect(len(values) >= 1, f"no CHECK {name}")
    return values[0] if values else None


def page_checks(status, out, err, first_run):
    expect(status == 0, f"exit status {status}, stderr: {err[-2000:]}")
    for text in FATAL_TEXTS:
        expect(text not in err, f"standard error holds {text!r}")
    lines = out.splitlines()
    startup = [i for i, l in enumerate(lines) if "Calvorin startup complete" in l]
    mapped = [i for i, l in enumerate(lines) if "INSPECT mapped Calvorin TERRIX" in l]
    expect(len(startup) == 1, f"startup line {len(startup)} times")
    expect(mapped and startup and mapped[0] < startup[0], "startup line before the window mapped")
    expect(any("INFO calvorin_desktop_lib" in l for l in lines if "Calvorin startup complete" in l),
           "startup line not Info / calvorin_desktop_lib")
    found = checks(out)
    expect(one(found, "origin") == "terrix://localhost", "origin")
    expect(one(found, "inline-hashed") is True, "hashed inline script did not run")
    expect(one(found, "inline-mis-hashed") is False, "mis-hashed inline script ran")
    expect(one(found, "inline-unhashed") is False, "unhashed inline script ran")
    expect((one(found, "violations") or 0) >= 2, "no securitypolicyviolation for the refused scripts")
    expect(one(found, "crlf") is True, "the CRLF page's inline script did not run")
    expect(one(found, "style") == "rgb(1, 2, 3)", "crossorigin stylesheet not applied")
    wasm = one(found, "wasm") or {}
    expect(wasm.get("status") == 200 and wasm.get("type") == "application/wasm" and wasm.get("csp") is None,
           f"wasm headers {wasm}")
    route = one(found, "route") or {}
    csp = route.get("csp") or ""
    script_src = next((d.strip() for d in csp.split(";") if d.strip().startswith("script-src")), "")
    sources = script_src.split()[1:]
    expect(route.get("status") == 200 and route.get("type") == "text/html", f"route {route}")
    expect(sources[:2] == ["'self'", "'wasm-unsafe-eval'"] and
           len([s for s in sources if s.startswith("'sha256-")]) == 3, f"route script-src {script_src}")
    icon = one(found, "icon-encoded") or {}
    expect(icon.get("type") == "image/png" and icon.get("csp") is None, f"encoded icon {icon}")
    expect(one(found, "instantiate-streaming") == "ok", f"instantiateStreaming: {found.get('instantiate-streaming')}")
    before = one(found, "storage-before")
    expect(before == (None if first_run else "[1,2,3]"), f"localStorage before: {before!r}")
    proxy = one(found, "proxy") or {}
    expect(proxy.get("ok") is False and isinstance(proxy.get("error"), str) and
           "not found" not in proxy["error"] and "not allowed" not in proxy["error"], f"proxy {proxy}")
    expect(one(found, "nope") == {"ok": False, "error": "command nope not found"}, "nope")
    for name in ("store", "set-title"):
        value = one(found, name) or {}
        expect(value.get("ok") is False and "not allowed" in value.get("error", ""), f"{name}: {value}")
    expect(one(found, "title") == {"ok": True, "value": "Calvorin TERRIX"}, "title")
    expect(any("MULTI a\\nb" in l for l in lines) and not any(l.endswith("MULTI a") for l in lines),
           "multi-line message not one record")
    expect(one(found, "event") == {"listener": 5, "payload": '{"n":1}'}, f"event {found.get('event')}")
    for name in ("deep-emit", "deep-proxy"):
        expect(one(found, name) == {"ok": False, "error": "the call is nested deeper than 128 levels"},
               f"{name}: {found.get(name)}")
    expect(one(found, "inner-size") == {"ok": True, "value": {"width": 1200, "height": 800}},
           f"inner size {found.get('inner-size')}")
    expect(one(found, "outer-position") == {"ok": True, "value": {"x": 360, "y": 140}},
           f"position {found.get('outer-position')}")
    frame = one(found, "frame") or {}
    expect("this document may not call the application" in frame.get("frame", ""), f"frame {frame}")
    expect(frame.get("transport") == "blocked", f"frame reached the transport: {frame}")
    expect(not any("FRAME-LEAK" in l for l in lines if "CHECK" not in l), "the frame's call ran")
    opened = [l.split("OPENED ", 1)[1] for l in lines if "OPENED " in l]
    expect("https://example.invalid/help" in opened and "mailto:hello@example.invalid" in opened,
           f"external opener saw {opened}")
    expect(not any(o.startswith("http:") for o in opened), f"plain http link opened: {opened}")
    expect(one(found, "after-navigation") is not None and
           str(one(found, "after-navigation")).startswith("terrix://localhost/"), "navigated away")
    expect(one(found, "after-reload") == {"ok": True, "value": "Calvorin TERRIX"}, "bridge after reload")
    expect(one(found, "resize") == {"ok": True, "value": {"width": 900, "height": 600}},
           f"resize {found.get('resize')}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--scenario", required=True)
    args = parser.parse_args()
    if shutil.which("xvfb-run") is None:
        print("xvfb-run is missing", file=sys.stderr)
        return 1
    scratch = tempfile.mkdtemp(prefix="terrix-window-")
    try:
        data_home = os.path.join(scratch, "data")
        os.makedirs(data_home)
        data_dir = os.path.join(data_home, "com.calvorin.terrix-desktop")
        if args.scenario == "page":
            page_checks(*run(args.host, data_home), first_run=True)
        elif args.scenario == "persistence":
            page_checks(*run(args.host, data_home), first_run=True)
            page_checks(*run(args.host, data_home), first_run=False)
            stores = [os.path.join(d, f) for d, _, fs in os.walk(os.path.join(data_dir, "webview")) for f in fs
                      if "localstorage" in d.lower() or f.endswith(".localstorage")]
            expect(stores, "no local storage files under <data dir>/webview")
            expect(not os.path.exists(os.path.join(os.path.expanduser("~"), ".local/share/webkitgtk/localstorage",
                                                   "terrix_localhost_0.localstorage")),
                   "local storage went to the shared default directory")
            expect(oct(os.stat(data_dir).st_mode & 0o777) == "0o700", "data directory not 0700")
        elif args.scenario == "deep_clerk_store":
            # A stored value this deep once overflowed the stack at every start.
            os.makedirs(data_dir)
            stored = '{"clientAuthorizationHeader":' + "[" * 10000 + "]" * 10000 + "}"
            with open(os.path.join(data_dir, "clerk-store"), "w") as f:
                f.write(stored)
            status, out, err = run(args.host, data_home)
            page_checks(status, out, err, first_run=True)
            with open(os.path.join(data_dir, "clerk-store.corrupt")) as f:
                expect(f.read() == stored, "the deep clerk-store was not moved aside whole")
            with open(os.path.join(data_dir, "clerk-store")) as f:
                expect(f.read() == "{}", "the clerk-store did not start empty")
            expect("clerk-store held no readable store (its text is nested deeper than 128 levels)" in out,
                   "no Warn line for the deep clerk-store")
        elif args.scenario == "fatal_key":
            status, out, err = run(args.host, data_home, {"VITE_CLERK_PUBLISHABLE_KEY": " "})
            expect(status == 101, f"status {status}")
            expect(err.startswith("error while running Calvorin TERRIX: ") or
                   "\nerror while running Calvorin TERRIX: " in err, f"stderr {err[-500:]}")
            expect("Calvorin startup complete" not in out, "started anyway")
        elif args.scenario == "fatal_data_dir":
            blocker = os.path.join(scratch, "file")
            open(blocker, "w").close()
            status, out, err = run(args.host, blocker)
            expect(status == 101, f"status {status}")
            expect("error while running Calvorin TERRIX: " in err, f"stderr {err[-500:]}")
        elif args.scenario == "fatal_display":
            status, out, err = run(args.host, data_home, use_display=False)
            expect(status == 101, f"status {status}")
            expect("error while setting up the application: cannot open the display" in err, f"stderr {err[-500:]}")
            expect("Calvorin startup complete" not in out, "startup line without a window")
        elif args.scenario == "closed_stdout":
            # Started from a pipe whose reader has gone: every log line meets a closed
            # standard output, and the page must still run to its normal close.
            env = dict(os.environ, XDG_DATA_HOME=data_home)
            env.pop("VITE_CLERK_PUBLISHABLE_KEY", None)
            process = subprocess.Popen(XVFB + [args.host], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
            process.stdout.close()
            try:
                status = process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                status = process.wait()
                failures.append("timed out after 60 s")
            expect(status == 0, f"status {status} with standard output closed")
            logs = os.path.join(data_dir, "logs")
            text = "".join(open(os.path.join(logs, f), encoding="utf-8", errors="replace").read()
                           for f in os.listdir(logs)) if os.path.isdir(logs) else ""
            expect("Calvorin startup complete" in text, "no start-up line in the log file")
        else:
            failures.append(f"unknown scenario {args.scenario}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
