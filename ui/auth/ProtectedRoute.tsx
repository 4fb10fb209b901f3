// Route guard around the signed-in layout: the loading screen until the sign-in state
// is known, then either the guarded pages or a replacing redirect to "/sign-in".
import { useAuth } from "@clerk/react";
import type { ReactNode } from "react";
import { Navigate } from "react-router";
import { SessionLoadingScreen } from "./SessionLoadingScreen";

export function ProtectedRoute({ children }: { children: ReactNode }) {
  const { isLoaded, isSignedIn } = useAuth();
  if (!isLoaded) return <SessionLoadingScreen />;
  if (!isSignedIn) return <Navigate to="/sign-in" replace />;
  return children;
}
