import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { CONTACT_PAGE_INFO } from "../config";
import { ContactPage } from "./ContactPage";
import { PrivacyPage } from "./PrivacyPage";
import { TermsPage } from "./TermsPage";

const headings = (level: number) => screen.getAllByRole("heading", { level }).map((h) => h.textContent);

describe("information pages", () => {
  it("contact: the e-mail and phone links of the deployment", () => {
    render(<ContactPage />);
    expect(headings(1)).toEqual(["Contact"]);
    expect(screen.getByText("Get in touch with Calvorin TERRIX")).toBeInTheDocument();
    const [mail, phone] = screen.getAllByRole("link");
    expect(mail).toHaveAttribute("href", `mailto:${CONTACT_PAGE_INFO.email}`);
    expect(mail).toHaveTextContent(`Email${CONTACT_PAGE_INFO.email}`);
    expect(phone).toHaveAttribute("href", `tel:${CONTACT_PAGE_INFO.phone.replace(/\D/g, "")}`);
    expect(phone).toHaveTextContent(`Phone${CONTACT_PAGE_INFO.phone}`);
  });

  it("terms: the nine sections in order, each one paragraph, naming the contact e-mail", () => {
    const { container } = render(<TermsPage />);
    expect(headings(1)).toEqual(["Terms of Service"]);
    expect(headings(2)).toEqual([
      "1. Acknowledgment and Parties",
      "2. Scope of License",
      "3. User Architecture",
      "4. Account Security",
      "5. Intellectual Property",
      "6. Acceptable Use",
      "7. No Warranty",
      "8. Limitation of Liability",
      "9. Contact",
    ]);
    expect(container.querySelectorAll(".prose p")).toHaveLength(9);
    expect(container.querySelector(".prose")!.textContent).toContain(CONTACT_PAGE_INFO.email);
    expect(screen.queryByText(/Customize|Get in touch/)).toBeNull();
  });

  it("privacy: the six sections in order and four bold labels each followed by a blank", () => {
    const { container } = render(<PrivacyPage />);
    expect(headings(1)).toEqual(["Privacy Policy"]);
    expect(headings(2)).toEqual([
      "Application Purpose",
      "Information Collection",
      "Third-Party Services",
      "Children's Privacy",
      "Your Rights",
      "Contact",
    ]);
    const labels = Array.from(container.querySelectorAll(".prose ul > li > strong"));
    expect(labels.map((l) => l.textContent)).toEqual([
      "Authentication Credentials:",
      "Device Tokens:",
      "Practice Data:",
      "Technical Network Data:",
    ]);
    for (const label of labels) expect(label.nextSibling?.textContent?.startsWith(" ")).toBe(true);
  });
});
