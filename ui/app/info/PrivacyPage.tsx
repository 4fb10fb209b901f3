// The privacy policy: fixed long-form text.
import { CONTACT_PAGE_INFO } from "../config";
import { PageHead } from "../PageHead";

const COLLECTED: readonly [string, string][] = [
  ["Authentication Credentials:", "Sign-in details are processed through Clerk to manage your session."],
  ["Device Tokens:", "Used only to deliver push notifications on mobile devices."],
  ["Practice Data:", "Your practice sessions and results stay on your device."],
  ["Technical Network Data:", "IP addresses are kept briefly and used only for connectivity."],
];

export function PrivacyPage() {
  const { email } = CONTACT_PAGE_INFO;
  return (
    <div className="space-y-4">
      <PageHead title="Privacy Policy" />
      <div className="prose">
        <h2>Application Purpose</h2>
        <p>
          Calvorin TERRIX is an educational tool for TERRIX students who practise the abacus method. Access requires an
          account provisioned by the centre.
        </p>
        <h2>Information Collection</h2>
        <ul>
          {COLLECTED.map(([label, text]) => (
            <li key={label}>
              <strong>{label}</strong> {text}
            </li>
          ))}
        </ul>
        <h2>Third-Party Services</h2>
        <p>
          Authentication is provided by Clerk, and the backend's database infrastructure is run by an outside provider.
          We use no behavioural advertising and never sell your data.
        </p>
        <h2>Children's Privacy</h2>
        <p>
          Accounts are set up by authorised staff; there is no public self-registration. Parents control notification
          permissions.
        </p>
        <h2>Your Rights</h2>
        <p>You may ask for access to, correction of or deletion of your personal information by writing to {email}.</p>
        <h2>Contact</h2>
        <p>Privacy questions can be sent to {email}.</p>
      </div>
    </div>
  );
}
