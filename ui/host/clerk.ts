// The script side of the sign-in bridge: what the bootstrap and the router use.
export { initializeClerk } from "./clerk/initializeClerk";
export { setClerkNavigate, type NavigateFunction } from "./clerk/sdkNavigation";
