import { act, render, screen } from "@testing-library/react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ProtectedRoute } from "./ProtectedRoute";

const auth = vi.hoisted(() => ({ isLoaded: true, isSignedIn: false }));
vi.mock("@clerk/react", () => ({ useAuth: () => auth }));

function renderAt(entries: string[]) {
  const router = createMemoryRouter(
    [
      { path: "/", element: <p>home</p> },
      { path: "/sign-in", element: <p>sign-in page</p> },
      {
        path: "/progress",
        element: (
          <ProtectedRoute>
            <p>progress page</p>
          </ProtectedRoute>
        ),
      },
    ],
    { initialEntries: entries, initialIndex: entries.length - 1 },
  );
  render(<RouterProvider router={router} />);
  return router;
}

beforeEach(() => {
  Object.assign(auth, { isLoaded: true, isSignedIn: false });
});

describe("ProtectedRoute", () => {
  it("sends a signed-out user to /sign-in in place of the guarded entry", async () => {
    const router = renderAt(["/", "/progress"]);
    expect(screen.getByText("sign-in page")).toBeInTheDocument();
    await act(() => router.navigate(-1));
    expect(screen.getByText("home")).toBeInTheDocument();
  });

  it("shows the loading screen while the sign-in state loads", () => {
    auth.isLoaded = false;
    renderAt(["/progress"]);
    expect(screen.getByText("Loading your session...")).toBeInTheDocument();
  });

  it("shows the guarded page to a signed-in user", () => {
    auth.isSignedIn = true;
    renderAt(["/progress"]);
    expect(screen.getByText("progress page")).toBeInTheDocument();
  });
});
