// The terms of service: fixed long-form text.
import { CONTACT_PAGE_INFO } from "../config";
import { PageHead } from "../PageHead";

const SECTIONS: readonly [string, string][] = [
  [
    "1. Acknowledgment and Parties",
    "These terms are an agreement between you and the service provider, Calvorin TERRIX, alone. The operators of the mobile app stores through which the application may be offered are not parties to this agreement.",
  ],
  [
    "2. Scope of License",
    "Calvorin TERRIX grants you a limited, non-exclusive, non-transferable and revocable licence to use the application on compatible devices that you own or control.",
  ],
  [
    "3. User Architecture",
    "The application works with provisioned accounts for educational abacus practice. Students sign in with the credentials they are given, and administrators manage content and notifications.",
  ],
  [
    "4. Account Security",
    "You keep your credentials confidential and are responsible for all actions taken under your account.",
  ],
  [
    "5. Intellectual Property",
    "Calvorin TERRIX keeps all rights to the application, including its software, code, visual interfaces and practice methods.",
  ],
  [
    "6. Acceptable Use",
    "You must not disrupt the application's operation, send unauthorised content or attempt to get around its security.",
  ],
  ["7. No Warranty", "The application is provided as is, without warranty of any kind."],
  [
    "8. Limitation of Liability",
    "Calvorin TERRIX is not liable for any incidental, special, indirect or consequential damages arising from the use of the application.",
  ],
  ["9. Contact", `Questions about these terms can be sent to ${CONTACT_PAGE_INFO.email}.`],
];

export function TermsPage() {
  return (
    <div className="space-y-4">
      <PageHead title="Terms of Service" />
      <div className="prose">
        {SECTIONS.map(([heading, text]) => (
          <section key={heading}>
            <h2>{heading}</h2>
            <p>{text}</p>
          </section>
        ))}
      </div>
    </div>
  );
}
