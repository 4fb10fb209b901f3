import { describe, expect, it } from "vitest";
import { mailtoHref, telHref } from "./contactInfo";

describe("contact links", () => {
  it.each([
    ["(02) 9876-5432", "tel:0298765432"],
    ["+44 20 7946 0958", "tel:442079460958"],
    ["", "tel:"],
  ])("phone %s dials %s", (phone, href) => {
    expect(telHref(phone)).toBe(href);
  });

  it("mails the address as written", () => {
    expect(mailtoHref("a@b.c")).toBe("mailto:a@b.c");
  });
});
