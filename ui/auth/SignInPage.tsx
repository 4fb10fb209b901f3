// The "/sign-in" route: the loading screen, a redirect home once signed in, or the form.
import { useAuth } from "@clerk/react";
import { Navigate } from "react-router";
import { SessionLoadingScreen } from "./SessionLoadingScreen";
import { SignInForm } from "./SignInForm";

export function SignInPage() {
  const { isLoaded, isSignedIn } = useAuth();
  if (!isLoaded) return <SessionLoadingScreen />;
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
