// Talks to the running stand-ins from the test process, as the application reaches
// them: their deployment-shaped host names over TLS with the test CA, on loopback ports.
import { readFileSync } from "node:fs";
import { request } from "node:https";
import { resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const profile = readFileSync(resolve(root, "config/test.env"), "utf8");
const setting = (key: string) => new RegExp(`^${key}=(.*)$`, "m").exec(profile)![1];
const ca = () => readFileSync(resolve(root, setting("TEST_CA_DIR"), "ca.pem"));

const STANDINS = {
  backend: { host: "backend.terrix.test", port: Number(setting("STANDIN_BACKEND_PORT")) },
  signin: { host: "clerk.terrix.test", port: Number(setting("STANDIN_SIGNIN_PORT")) },
};

export function standin<T>(name: keyof typeof STANDINS, method: string, path: string, body?: unknown): Promise<T> {
  const { host, port } = STANDINS[name];
  const text = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((done, fail) => {
    const call = request(
      {
        host: "127.0.0.1",
        port,
        servername: host,
        ca: ca(),
        method,
        path,
        headers: { host, ...(text ? { "content-type": "application/json" } : {}) },
      },
      (response) => {
        const chunks: Buffer[] = [];
        response.on("data", (chunk: Buffer) => chunks.push(chunk));
        response.on("end", () => {
          const raw = Buffer.concat(chunks).toString("utf8");
          if ((response.statusCode ?? 500) >= 400)
            fail(new Error(`${name} ${method} ${path}: ${response.statusCode} ${raw}`));
          else done((raw ? JSON.parse(raw) : null) as T);
        });
      },
    );
    call.on("error", fail);
    call.end(text);
  });
}
