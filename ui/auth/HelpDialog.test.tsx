import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { HelpDialog } from "./HelpDialog";

vi.mock("../app/config", () => ({ CENTRE_CONTACT: { email: "help@centre.test", phone: "(555) 123-4567" } }));

describe("HelpDialog", () => {
  it("renders nothing while closed", () => {
    const view = render(<HelpDialog open={false} onOpenChange={() => {}} />);
    expect(view.container).toBeEmptyDOMElement();
  });

  it("names the centre's contact details as mail and phone links", () => {
    render(<HelpDialog open onOpenChange={() => {}} />);
    const dialog = screen.getByRole("dialog", { name: "Need help?" });
    expect(dialog).toHaveTextContent("Calvorin TERRIX login details are provided by the centre.");
    expect(screen.getByRole("link", { name: "help@centre.test" })).toHaveAttribute("href", "mailto:help@centre.test");
    expect(screen.getByRole("link", { name: "(555) 123-4567" })).toHaveAttribute("href", "tel:+15551234567");
  });

  it.each([
    ["the backdrop", () => fireEvent.click(screen.getByRole("dialog").parentElement!), [[false]]],
    ["the panel", () => fireEvent.click(screen.getByRole("dialog")), []],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Close" })), [[false]]],
  ])("a click on %s", (_name, click, calls) => {
    const onOpenChange = vi.fn();
    render(<HelpDialog open onOpenChange={onOpenChange} />);
    click();
    expect(onOpenChange.mock.calls).toEqual(calls);
  });
});
