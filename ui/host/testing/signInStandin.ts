// Starts the sign-in stand-in for an integration test file, with a throw-away test CA,
// and reads its recorded requests and clients through the stand-in's controls.
import { mkdtempSync, readFileSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ensureLeaf } from "../../../tests/standins/ca.mjs";
import { start } from "../../../tests/standins/signin/server.mjs";
import { SERVICE_HOST } from "./nativeDouble";

export interface RecordedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  originPresent: boolean;
  origin: string | null;
  authorization: string | null;
  cookiePresent: boolean;
}

export interface RunningStandin {
  port: number;
  publishableKey: string;
  ca: Buffer;
  close: () => Promise<void>;
  control: <T>(name: string, body?: unknown) => Promise<T>;
}

export async function startSignInStandin(): Promise<RunningStandin> {
  const leaf = ensureLeaf(mkdtempSync(join(tmpdir(), "terrix-ca-")), SERVICE_HOST);
  const ca = readFileSync(leaf.caFile);
  const server = await start({ certFile: leaf.certFile, keyFile: leaf.keyFile, log: () => {} });
  const control = <T>(name: string, body?: unknown) =>
    new Promise<T>((resolve, reject) => {
      const request = httpsRequest(
        {
          host: "127.0.0.1",
          port: server.port,
          servername: SERVICE_HOST,
          ca,
          method: body === undefined ? "GET" : "POST",
          path: `/__standin/${name}`,
        },
        (response) => {
          const chunks: Buffer[] = [];
          response.on("data", (chunk: Buffer) => chunks.push(chunk));
          response.on("end", () => resolve(JSON.parse(Buffer.concat(chunks).toString("utf8")) as T));
        },
      );
      request.on("error", reject);
      request.end(body === undefined ? undefined : JSON.stringify(body));
    });
  return { ...server, ca, control };
}
