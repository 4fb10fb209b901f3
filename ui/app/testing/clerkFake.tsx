// A small stand-in for the sign-in SDK's React bindings, for the frame's component tests:
// `vi.mock("@clerk/react", () => import("<path>/testing/clerkFake"))`.
import type { ReactNode } from "react";
import { vi } from "vitest";

export interface FakeUser {
  firstName?: string | null;
  username?: string | null;
  emailAddresses?: { emailAddress: string }[];
}

export const fakeClerk = {
  orgRole: undefined as string | undefined,
  user: null as FakeUser | null,
  signOut: vi.fn(() => Promise.resolve()),
  providerProps: null as Record<string, unknown> | null,
};

export function resetFakeClerk(): void {
  fakeClerk.orgRole = undefined;
  fakeClerk.user = null;
  fakeClerk.signOut = vi.fn(() => Promise.resolve());
  fakeClerk.providerProps = null;
}

export function useAuth() {
  return { orgRole: fakeClerk.orgRole, signOut: fakeClerk.signOut };
}

export function useUser() {
  return { user: fakeClerk.user };
}

export function ClerkProvider({ children, ...props }: { children: ReactNode } & Record<string, unknown>) {
  fakeClerk.providerProps = props;
  return children;
}
