// The contact page: the centre's e-mail and phone as plain links (the host hands them to
// the system).
import { Mail, Phone, type LucideIcon } from "lucide-react";
import { Card, CardContent, CardHeader, CardTitle, mergeClassNames } from "../../kit";
import { CONTACT_PAGE_INFO } from "../config";
import { PageHead } from "../PageHead";
import { mailtoHref, telHref } from "./contactInfo";

interface ContactRowProps {
  href: string;
  title: string;
  value: string;
  icon: LucideIcon;
  iconClassName: string;
  tileClassName: string;
}

function ContactRow({ href, title, value, icon: Icon, iconClassName, tileClassName }: ContactRowProps) {
  return (
    <a href={href} className="flex items-center gap-3 rounded-lg p-3 transition-colors hover:bg-muted/50">
      <div className={mergeClassNames("flex h-10 w-10 items-center justify-center rounded-xl", tileClassName)}>
        <Icon className={mergeClassNames("h-5 w-5", iconClassName)} />
      </div>
      <div>
        <p className="text-sm font-medium">{title}</p>
        <p className="text-xs text-muted-foreground">{value}</p>
      </div>
    </a>
  );
}

export function ContactPage() {
  const { email, phone } = CONTACT_PAGE_INFO;
  const rows: ContactRowProps[] = [
    {
      title: "Email",
      href: mailtoHref(email),
      value: email,
      icon: Mail,
      iconClassName: "text-blue-slate-500",
      tileClassName: "bg-blue-slate-100",
    },
    {
      title: "Phone",
      href: telHref(phone),
      value: phone,
      icon: Phone,
      iconClassName: "text-pale-sky-500",
      tileClassName: "bg-pale-sky-100",
    },
  ];
  return (
    <div className="space-y-6">
      <PageHead title="Contact" subtitle="Get in touch with Calvorin TERRIX" />
      <Card>
        <CardHeader>
          <CardTitle className="text-base">Contact Information</CardTitle>
        </CardHeader>
        <CardContent className="space-y-4">
          {rows.map((row) => (
            <ContactRow key={row.title} {...row} />
          ))}
        </CardContent>
      </Card>
    </div>
  );
}
