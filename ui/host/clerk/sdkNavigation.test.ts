import { afterEach, describe, expect, it, vi } from "vitest";
import { routerPush, routerReplace, setClerkNavigate } from "./sdkNavigation";

afterEach(() => setClerkNavigate(null));

describe("SDK router functions", () => {
  it("do nothing before the router hands over its navigate function", () => {
    expect(() => {
      routerPush("/sign-in");
      routerReplace("/");
    }).not.toThrow();
  });

  it.each([
    ["push", () => routerPush("/sign-in"), ["/sign-in"]],
    ["replace", () => routerReplace("/"), ["/", { replace: true }]],
  ])("%s goes through the registered navigate", (_name, call, args) => {
    const navigate = vi.fn();
    setClerkNavigate(navigate);
    call();
    expect(navigate.mock.calls).toEqual([args]);
  });

  it("stops using a navigate function once it is withdrawn", () => {
    const navigate = vi.fn();
    setClerkNavigate(navigate);
    setClerkNavigate(null);
    routerPush("/sign-in");
    expect(navigate).not.toHaveBeenCalled();
  });
});
