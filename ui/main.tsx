// Entry of the single-page UI: watch for the first paint, install the sign-in SDK's request
// hook, then start once.
import "./kit/theme.css";
import { beforeRequestHook } from "./app/beforeRequestHook";
import { bootstrap } from "./app/bootstrap";
import { reportFirstPaint } from "./app/firstPaint";

reportFirstPaint();
window.__internal_onBeforeRequest = beforeRequestHook;
void bootstrap();
