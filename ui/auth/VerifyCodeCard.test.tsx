import { fireEvent, render, screen } from "@testing-library/react";
import type { ComponentProps } from "react";
import { describe, expect, it, vi } from "vitest";
import { VerifyCodeCard } from "./VerifyCodeCard";

function renderCard(overrides: Partial<ComponentProps<typeof VerifyCodeCard>> = {}) {
  const props = {
    identifier: "bob",
    verificationCode: "",
    onVerificationCodeChange: vi.fn(),
    loading: false,
    errorMessage: null,
    onVerify: vi.fn(),
    onResend: vi.fn(),
    onBack: vi.fn(),
    ...overrides,
  };
  render(<VerifyCodeCard {...props} />);
  return props;
}

describe("VerifyCodeCard", () => {
  it.each([
    [{ identifier: "a@b.c" }, "A verification code was sent to a@b.c"],
    [{ identifier: "bob" }, "A verification code was sent to your admin email."],
    [{ identifier: "a@b.c", description: "D" }, "D"],
  ])("description for %j", (overrides, text) => {
    renderCard(overrides);
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it("focuses the code field and verifies on Enter", () => {
    const props = renderCard();
    const field = screen.getByLabelText("Verification code");
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: "42" } });
    expect(props.onVerificationCodeChange).toHaveBeenCalledWith("42");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(props.onVerify).toHaveBeenCalledTimes(1);
  });

  it("disables the three buttons and Enter while loading", () => {
    const props = renderCard({ loading: true, errorMessage: "Incorrect code." });
    for (const name of ["Verifying...", "Resend code", "Back to sign in"]) {
      expect(screen.getByRole("button", { name })).toBeDisabled();
    }
    fireEvent.keyDown(screen.getByLabelText("Verification code"), { key: "Enter" });
    expect(props.onVerify).not.toHaveBeenCalled();
    expect(screen.getByRole("alert")).toHaveTextContent("Incorrect code.");
  });

  it.each([
    ["Verify", "onVerify"],
    ["Resend code", "onResend"],
    ["Back to sign in", "onBack"],
  ] as const)("%s calls %s", (name, handler) => {
    const props = renderCard();
    fireEvent.click(screen.getByRole("button", { name }));
    expect(props[handler]).toHaveBeenCalledTimes(1);
  });
});
