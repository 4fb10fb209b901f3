// The one token getter of the administration page, given to every request it makes. A missing
// token is warned here; the request still goes out, and the backend refuses it.
import { useAuth } from "@clerk/react";
import { useCallback } from "react";
import type { TokenGetter } from "../../api";
import { consoleLogger } from "../../host/consoleLog";

const log = consoleLogger("[Admin]");

export function useAdminToken(): TokenGetter {
  const { getToken } = useAuth();
  return useCallback(async () => {
    const token = await getToken();
    if (!token) log.warn("getToken() returned null!");
    return token;
  }, [getToken]);
}
