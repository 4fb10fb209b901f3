// Deployment values compiled in from the build profile (config/<profile>.env): the one
// place the UI reads them. Other features import from here.
export interface ContactDetails {
  readonly email: string;
  readonly phone: string;
}

export const BACKEND_URL: string = import.meta.env.VITE_BACKEND_URL ?? "";
export const CLERK_PUBLISHABLE_KEY: string = import.meta.env.VITE_CLERK_PUBLISHABLE_KEY ?? "";

const centreDetails = (): ContactDetails => ({
  email: import.meta.env.VITE_CENTRE_EMAIL ?? "",
  phone: import.meta.env.VITE_CENTRE_PHONE ?? "",
});

// The centre's details in the sign-in page's help dialog.
export const CENTRE_CONTACT: ContactDetails = centreDetails();

// The contact page's details (the terms and privacy texts name the same address). A record
// of its own, so a deployment can point it elsewhere without touching the sign-in help.
export const CONTACT_PAGE_INFO: ContactDetails = centreDetails();

export const CENTRE_VIDEO_CHANNEL_URL: string = import.meta.env.VITE_CENTRE_VIDEO_CHANNEL_URL ?? "";
