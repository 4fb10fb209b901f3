// Link targets of the contact page: the phone number dials by its digits alone.
export function telHref(phone: string): string {
  return `tel:${phone.replace(/\D/g, "")}`;
}

export function mailtoHref(email: string): string {
  return `mailto:${email}`;
}
