// A small W3C WebDriver client over HTTP (Node's fetch) for driving the real
// application through WebKitWebDriver. It downloads no browser or driver.
export interface ElementRef {
  "element-6066-11e4-a52e-4f735466cecf": string;
}

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

export class WebDriverSession {
  constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  static async create(base: string, capabilities: Record<string, unknown>): Promise<WebDriverSession> {
    const value = await command<{ sessionId: string }>(base, "POST", "/session", {
      capabilities: { alwaysMatch: capabilities },
    });
    return new WebDriverSession(base, value.sessionId);
  }

  private send<T>(method: string, path: string, body?: unknown): Promise<T> {
    return command<T>(this.base, method, `/session/${this.id}${path}`, body);
  }

  url(): Promise<string> {
    return this.send("GET", "/url");
  }
  navigate(url: string): Promise<null> {
    return this.send("POST", "/url", { url });
  }
  title(): Promise<string> {
    return this.send("GET", "/title");
  }
  refresh(): Promise<null> {
    return this.send("POST", "/refresh", {});
  }
  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.send("POST", "/execute/sync", { script, args });
  }
  // script receives the arguments and, last, the callback that ends it.
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.send("POST", "/execute/async", { script, args });
  }
  async find(css: string): Promise<ElementRef> {
    return this.send("POST", "/element", { using: "css selector", value: css });
  }
  async findAll(css: string): Promise<ElementRef[]> {
    return this.send("POST", "/elements", { using: "css selector", value: css });
  }
  text(element: ElementRef): Promise<string> {
    return this.send("GET", `/element/${elementId(element)}/text`);
  }
  click(element: ElementRef): Promise<null> {
    return this.send("POST", `/element/${elementId(element)}/click`, {});
  }
  type(element: ElementRef, text: string): Promise<null> {
    return this.send("POST", `/element/${elementId(element)}/value`, { text });
  }
  clear(element: ElementRef): Promise<null> {
    return this.send("POST", `/element/${elementId(element)}/clear`, {});
  }
  screenshot(): Promise<string> {
    return this.send("GET", "/screenshot");
  }
  windowRect(): Promise<{ x: number; y: number; width: number; height: number }> {
    return this.send("GET", "/window/rect");
  }
  async delete(): Promise<void> {
    // Closing the only view quits the application, so the driver may answer "no such window".
    await command(this.base, "DELETE", `/session/${this.id}`).catch(() => undefined);
  }
}

export function elementId(element: ElementRef): string {
  return element["element-6066-11e4-a52e-4f735466cecf"];
}

async function command<T>(base: string, method: string, path: string, body?: unknown): Promise<T> {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? undefined : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const payload = (await response.json()) as { value: unknown };
  const value = payload.value as { error?: string; message?: string } | null;
  if (!response.ok) {
    throw new WebDriverError(String(value?.error ?? response.status), String(value?.message ?? ""));
  }
  return payload.value as T;
}
