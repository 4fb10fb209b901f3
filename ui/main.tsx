// Entry of the single-page UI: install the sign-in SDK's request hook, then start once.
import "./kit/theme.css";
import { beforeRequestHook } from "./app/beforeRequestHook";
import { bootstrap } from "./app/bootstrap";

window.__internal_onBeforeRequest = beforeRequestHook;
void bootstrap();
