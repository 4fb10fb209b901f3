// A fetch-compatible function over the HTTP plug-in: plugin:http|fetch opens the
// request, fetch_send waits for the head, fetch_read_body feeds the Response's stream
// and fetch_cancel / fetch_cancel_body end it on abort. Method, headers and body are
// read from init directly and never pass through `new Request(...)`, whose guard would
// drop the empty Origin the sign-in hook sets. The native side keeps no cookies, so
// `credentials` has no effect. Failures reject with a TypeError carrying the native
// text, as fetch does; an aborted signal rejects with an AbortError DOMException.
import { bytesToBase64, base64ToBytes } from "./base64";
import { invoke } from "./invoke";

interface HeadReply {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

interface ChunkReply {
  data: string;
  done: boolean;
}

interface OutgoingRequest {
  method: string;
  url: string;
  headers: Headers;
  body: BodyInit | null | undefined;
  signal: AbortSignal | null | undefined;
}

const NULL_BODY_STATUSES = new Set([204, 205, 304]);

function abortError(): DOMException {
  return new DOMException("The operation was aborted.", "AbortError");
}

function networkError(reason: unknown): TypeError {
  return new TypeError(typeof reason === "string" ? reason : String((reason as Error)?.message ?? reason));
}

async function outgoing(input: string | URL | Request, init: RequestInit | undefined): Promise<OutgoingRequest> {
  const request = input instanceof Request ? input : undefined;
  const ownBody = init !== undefined && "body" in init;
  return {
    method: init?.method ?? request?.method ?? "GET",
    url: request ? request.url : String(input),
    headers: new Headers(init?.headers ?? request?.headers),
    // A Request holds its body as a stream; its bytes are read whole.
    body: ownBody ? init.body : request?.body ? await request.blob() : null,
    signal: init?.signal ?? request?.signal,
  };
}

function isBlob(body: unknown): body is Blob {
  return (
    typeof body === "object" &&
    body !== null &&
    typeof (body as Blob).arrayBuffer === "function" &&
    typeof (body as Blob).type === "string"
  );
}

// The body as bytes; sets the content type fetch would give it when none is set.
async function bodyBytes(body: BodyInit | null | undefined, headers: Headers): Promise<Uint8Array | null> {
  const defaultType = (type: string) => {
    if (type && !headers.has("content-type")) headers.set("content-type", type);
  };
  if (body === null || body === undefined) return null;
  if (typeof body === "string") {
    defaultType("text/plain;charset=UTF-8");
    return new TextEncoder().encode(body);
  }
  if (body instanceof URLSearchParams) {
    defaultType("application/x-www-form-urlencoded;charset=UTF-8");
    return new TextEncoder().encode(body.toString());
  }
  if (body instanceof ArrayBuffer) return new Uint8Array(body.slice(0));
  if (ArrayBuffer.isView(body))
    return new Uint8Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength));
  // Blobs may come from another realm (a Request's own), so they are recognised by shape.
  if (isBlob(body)) {
    defaultType(body.type);
    return new Uint8Array(await body.arrayBuffer());
  }
  if (body instanceof ReadableStream) throw new TypeError("http: a streamed request body is not supported");
  throw new TypeError("http: this kind of request body is not supported");
}

function bodyStream(rid: number, signal: AbortSignal | null | undefined): ReadableStream<Uint8Array> {
  let finished = false;
  const release = () => {
    if (finished) return;
    finished = true;
    void invoke("plugin:http|fetch_cancel_body", { rid }).catch(() => {});
  };
  return new ReadableStream<Uint8Array>(
    {
      start(controller) {
        signal?.addEventListener(
          "abort",
          () => {
            if (finished) return;
            release();
            controller.error(abortError());
          },
          { once: true },
        );
      },
      async pull(controller) {
        for (;;) {
          let chunk: ChunkReply;
          try {
            chunk = await invoke<ChunkReply>("plugin:http|fetch_read_body", { rid });
          } catch (reason) {
            if (finished) return;
            finished = true;
            controller.error(signal?.aborted ? abortError() : networkError(reason));
            return;
          }
          if (finished) return;
          if (chunk.data) controller.enqueue(base64ToBytes(chunk.data));
          if (chunk.done) {
            finished = true;
            controller.close();
            return;
          }
          if (chunk.data) return;
        }
      },
      cancel: release,
    },
    { highWaterMark: 0 },
  );
}

async function openAndSend(request: OutgoingRequest, body: Uint8Array | null): Promise<HeadReply> {
  let rid: number;
  try {
    rid = await invoke<number>("plugin:http|fetch", {
      method: request.method,
      url: request.url,
      headers: [...request.headers.entries()],
      body: body ? bytesToBase64(body) : null,
    });
  } catch (reason) {
    throw networkError(reason);
  }
  const signal = request.signal;
  const cancel = () => void invoke("plugin:http|fetch_cancel", { rid }).catch(() => {});
  if (signal?.aborted) cancel();
  signal?.addEventListener("abort", cancel, { once: true });
  try {
    return await invoke<HeadReply>("plugin:http|fetch_send", { rid });
  } catch (reason) {
    throw signal?.aborted ? abortError() : networkError(reason);
  } finally {
    signal?.removeEventListener("abort", cancel);
  }
}

export async function fetch(input: string | URL | Request, init?: RequestInit): Promise<Response> {
  const request = await outgoing(input, init);
  if (request.signal?.aborted) throw abortError();
  const body = await bodyBytes(request.body, request.headers);
  if (request.signal?.aborted) throw abortError();

  const head = await openAndSend(request, body);
  const cancelBody = () => void invoke("plugin:http|fetch_cancel_body", { rid: head.rid }).catch(() => {});
  // The head may have won the race against an abort.
  if (request.signal?.aborted) {
    cancelBody();
    throw abortError();
  }
  if (head.status < 200 || head.status > 599) {
    cancelBody();
    throw new TypeError(`http: the response status ${head.status} cannot be given to the page`);
  }
  const nullBody = NULL_BODY_STATUSES.has(head.status);
  if (nullBody) cancelBody();
  const response = new Response(nullBody ? null : bodyStream(head.rid, request.signal), {
    status: head.status,
    statusText: head.statusText,
    headers: head.headers,
  });
  Object.defineProperty(response, "url", { value: head.url });
  return response;
}
