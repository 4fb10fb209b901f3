// Sign-in: the page at "/sign-in", the loading screen, the route guard and the session guard.
export { SignInPage } from "./SignInPage";
export { SessionLoadingScreen } from "./SessionLoadingScreen";
export { ProtectedRoute } from "./ProtectedRoute";
export { SessionGuard } from "./SessionGuard";
