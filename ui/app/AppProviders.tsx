// Waits for the sign-in instance, then the providers around the route table.
import { ClerkProvider } from "@clerk/react";
import { use } from "react";
import { TooltipProvider } from "../kit";
import { SettingsProvider } from "../store";
import { AppRoutes } from "./AppRoutes";
import type { initializeClerk } from "../host/clerk";

export type SignInInstance = Awaited<ReturnType<typeof initializeClerk>>;

export function AppProviders({ clerkPromise }: { clerkPromise: Promise<SignInInstance> }) {
  const clerk = use(clerkPromise);
  return (
    <ClerkProvider Clerk={clerk} publishableKey={clerk.publishableKey} afterSignOutUrl="/sign-in">
      <SettingsProvider>
        <TooltipProvider>
          <AppRoutes />
        </TooltipProvider>
      </SettingsProvider>
    </ClerkProvider>
  );
}
