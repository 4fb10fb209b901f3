// The "/sign-in" route: the loading screen, a redirect home once signed in, or the form.
import { useAuth } from "@clerk/react";
import { useState } from "react";
import { Navigate } from "react-router";
import { SessionLoadingScreen } from "./SessionLoadingScreen";
import { SignInForm } from "./SignInForm";

export function SignInPage() {
  const { isLoaded, isSignedIn } = useAuth();
  // Once loaded, the form stays through the SDK's brief unloaded moments while it
  // switches or ends a session, so the form's state and message survive them.
  const [loadedOnce, setLoadedOnce] = useState(false);
  if (isLoaded && !loadedOnce) setLoadedOnce(true);
  if (!isLoaded && !loadedOnce) return <SessionLoadingScreen />;
  if (isSignedIn) return <Navigate to="/" replace />;
  return (
    <div className="flex min-h-screen w-full items-center justify-center bg-linear-to-br from-slate-50 to-blue-slate-50 p-4">
      <div className="flex w-full flex-col items-center gap-8">
        <img src="/images/calvorin-horizontal.png" alt="Calvorin TERRIX" className="h-14 w-auto" />
        <SignInForm />
      </div>
    </div>
  );
}
