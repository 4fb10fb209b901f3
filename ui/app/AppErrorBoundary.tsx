// The root error boundary: any render failure below it, at any time, becomes the
// whole-window error screen. Styled by inline values so it needs no stylesheet.
import { Component, type ErrorInfo, type ReactNode } from "react";
import { consoleLogger } from "../host/consoleLog";
import { formatError, writeNativeLog } from "./nativeLog";

const log = consoleLogger("[App]");

interface State {
  failed: boolean;
  error: unknown;
}

export class AppErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { failed: false, error: undefined };

  static getDerivedStateFromError(error: unknown): State {
    return { failed: true, error };
  }

  // Runs once per failure (the derive step runs several times), so the text is written here.
  componentDidCatch(error: unknown, info: ErrorInfo) {
    const text = log.error(`Render failed\n${formatError(error)}\nComponent stack:\n${info.componentStack ?? ""}`);
    writeNativeLog("error", text);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const { error } = this.state;
    const message = error instanceof Error ? error.message : "";
    return (
      <div
        style={{
          minHeight: "100vh",
          display: "grid",
          placeItems: "center",
          padding: "24px",
          fontFamily: "-apple-system, BlinkMacSystemFont, sans-serif",
          color: "#17202a",
        }}
      >
        <div style={{ maxWidth: "520px" }}>
          <h1>Calvorin could not start</h1>
          <p>The app encountered an unexpected error while loading. Reload to try again.</p>
          <pre
            style={{
              whiteSpace: "pre-wrap",
              fontSize: "12px",
              background: "#f3f4f6",
              padding: "12px",
              borderRadius: "6px",
            }}
          >
            {message}
          </pre>
          <button type="button" onClick={() => window.location.reload()}>
            Reload app
          </button>
        </div>
      </div>
    );
  }
}
