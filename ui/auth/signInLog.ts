// The sign-in steps' console lines, under "[SignIn]": never the password or the code, and the
// session id only shortened.
import { consoleLogger } from "../host/consoleLog";

export const signInLog = consoleLogger("[SignIn]");
