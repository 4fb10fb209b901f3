// Document-start script of the application's top frame: the transport to the
// native bridge (it holds this page's token in its closure) and the entry point
// through which native code delivers events. Not the host's script interface:
// ui/host/ builds on these two properties.
(() => {
  "use strict";
  const token = "__TERRIX_PAGE_TOKEN__";
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.terrix;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  let sink = null;
  const transport = (text) => post(token + String(text));
  const events = Object.freeze({
    deliver(listener, payload) {
      if (sink) sink(listener, payload);
    },
    connect(receiver) {
      sink = typeof receiver === "function" ? receiver : null;
    },
  });
  Object.defineProperty(window, "__TERRIX_IPC__", { value: transport, writable: false, configurable: false });
  Object.defineProperty(window, "__TERRIX_EVENTS__", { value: events, writable: false, configurable: false });
})();
