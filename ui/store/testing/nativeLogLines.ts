// The native log lines a test's mocked invoke was sent, as [level, message], in order.
import { vi } from "vitest";
import { invoke } from "../../host/invoke";

export const nativeLogLines = () =>
  vi
    .mocked(invoke)
    .mock.calls.filter(([command]) => command === "plugin:log|log")
    .map(([, args]) => {
      const { level, message } = args as { level: number; message: string };
      return [level, message];
    });
