// Session guard beside the routes, active on every address: when the backend refuses an
// administration request with 401, the session is over and the user is signed out.
import { useClerk } from "@clerk/react";
import { useEffect } from "react";
import { setUnauthorizedHandler } from "../api";

const log = consoleLogger("[SessionGuard]");
import { consoleLogger } from "../host/consoleLog";

export function SessionGuard() {
  const { signOut } = useClerk();

  useEffect(() => {
    setUnauthorizedHandler(() => {
      log.warn("Signing out due to expired/invalid session");
      // A failed sign-out is not reported; the route guard follows the state that remains.
      void Promise.resolve()
        .then(() => signOut())
        .catch(() => {});
    });
  }, [signOut]);

  return null;
}
