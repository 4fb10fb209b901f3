// Start-up: log the milestone, pre-load the SQLite module, start the sign-in bridge under
// its time limit and render the provider stack into #root.
import { StrictMode, Suspense } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { AppErrorBoundary } from "./AppErrorBoundary";
import { initializeClerk } from "../host/clerk";
import { consoleLogger } from "../host/consoleLog";
import { AppProviders, type SignInInstance } from "./AppProviders";
import { formatError, writeNativeLog } from "./nativeLog";
import { StartupSpinner } from "./StartupSpinner";

export const SIGN_IN_LIMIT_MS = 30000;
const log = consoleLogger("[main]");

export function withTimeout<T>(promise: Promise<T>, ms: number): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => {
      reject(new Error(`Clerk initialization timed out after ${ms / 1000} seconds`));
    }, ms);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (failure: unknown) => {
        clearTimeout(timer);
        reject(failure);
      },
    );
  });
}

export async function preloadSqlWasm(): Promise<void> {
  try {
    const response = await fetch("/sql-wasm.wasm");
    if (!response.ok) return;
    window.__sqlWasmBinary = new Uint8Array(await response.arrayBuffer());
  } catch (failure) {
    log.warn("Pre-loading the SQLite WebAssembly module failed", failure);
  }
}

export async function bootstrap(): Promise<void> {
  writeNativeLog("info", "[App] Bootstrap started");
  await preloadSqlWasm();
  const clerkPromise: Promise<SignInInstance> = withTimeout(initializeClerk(), SIGN_IN_LIMIT_MS);
  clerkPromise.then(
    () => writeNativeLog("info", "[Clerk] Initialization succeeded"),
    (failure: unknown) => writeNativeLog("error", `[Clerk] Initialization failed\n${formatError(failure)}`),
  );
  const element = document.getElementById("root");
  if (!element) return;
  // The boundary writes its own text; React's extra console line for caught errors is dropped.
  createRoot(element, { onCaughtError: () => {} }).render(
    <StrictMode>
      <BrowserRouter>
        <AppErrorBoundary>
          <Suspense fallback={<StartupSpinner />}>
            <AppProviders clerkPromise={clerkPromise} />
          </Suspense>
        </AppErrorBoundary>
      </BrowserRouter>
    </StrictMode>,
  );
}
