// "Need help?" dialog of the sign-in page: accounts come from the centre, so it names
// the centre's e-mail address and phone number.
import { X } from "lucide-react";
import { CENTRE_CONTACT } from "../app/config";

interface HelpDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

const LINK_CLASSES = "font-semibold text-blue-slate-600 underline";

export function HelpDialog({ open, onOpenChange }: HelpDialogProps) {
  if (!open) return null;
  const close = () => onOpenChange(false);
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4" onClick={close}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="sign-in-help-title"
        className="w-full max-w-sm rounded-lg border bg-card text-card-foreground shadow-lg"
        onClick={(event) => event.stopPropagation()}
      >
        <div className="flex items-center justify-between border-b px-5 py-4">
          <h2 id="sign-in-help-title" className="text-lg font-semibold">
            Need help?
          </h2>
          <button
            type="button"
            aria-label="Close"
            className="rounded-md p-1 text-muted-foreground hover:bg-accent"
            onClick={close}
          >
            <X className="h-4 w-4" />
          </button>
        </div>
        <div className="space-y-4 px-5 py-4 text-sm">
          <p>
            Calvorin TERRIX login details are provided by the centre. Contact us to learn more about classes and
            enrolment.
          </p>
          <div>
            <p className="text-muted-foreground">Email</p>
            <a className={LINK_CLASSES} href={`mailto:${CENTRE_CONTACT.email}`}>
              {CENTRE_CONTACT.email}
            </a>
          </div>
          <div>
            <p className="text-muted-foreground">Phone</p>
            <a className={LINK_CLASSES} href={`tel:+1${CENTRE_CONTACT.phone.replace(/\D/g, "")}`}>
              {CENTRE_CONTACT.phone}
            </a>
          </div>
        </div>
      </div>
    </div>
  );
}
