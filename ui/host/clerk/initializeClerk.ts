// Starts the sign-in SDK for this desktop web view: asks the native bridge for the key,
// routes the service's traffic through the native HTTP fetch, installs the request hooks
// and loads the SDK as a non-browser client with the app's router.
import { Clerk } from "@clerk/clerk-js/no-rhc";
import { fetch as hostFetch } from "../http";
import { invoke } from "../invoke";
import { createRequestHooks } from "./requestHooks";
import { routerPush, routerReplace } from "./sdkNavigation";
import { createServiceFetch } from "./serviceFetch";

async function publishableKeyFromBridge(): Promise<string> {
  let answer: unknown;
  try {
    answer = await invoke("plugin:clerk|initialize");
  } catch (error) {
    throw error instanceof Error ? error : new Error(String(error));
  }
  const key = (answer as { publishableKey?: unknown } | null)?.publishableKey;
  if (typeof key !== "string" || key === "") {
    throw new Error("The sign-in bridge answered without a publishable key");
  }
  return key;
}

// What the bootstrap calls once, before the first render.
export async function initializeClerk(): Promise<Clerk> {
  const clerk = new Clerk(await publishableKeyFromBridge());
  const pageFetch = globalThis.fetch.bind(globalThis);
  globalThis.fetch = createServiceFetch({
    serviceOrigin: `https://${clerk.frontendApi}`,
    nativeFetch: hostFetch,
    pageFetch,
  });
  const hooks = createRequestHooks(invoke);
  clerk.__internal_onBeforeRequest(hooks.beforeRequest);
  clerk.__internal_onAfterResponse(hooks.afterResponse);
  await clerk.load({
    standardBrowser: false,
    telemetry: false,
    afterSignOutUrl: "/sign-in",
    routerPush,
    routerReplace,
    allowedRedirectProtocols: ["terrix:"],
    unsafe_disableDevelopmentModeConsoleWarning: true,
  });
  return clerk;
}
