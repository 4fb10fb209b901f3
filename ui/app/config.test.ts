import { describe, expect, it } from "vitest";
import { readProfile } from "../../vite.config";
import {
  BACKEND_URL,
  CENTRE_CONTACT,
  CENTRE_VIDEO_CHANNEL_URL,
  CLERK_PUBLISHABLE_KEY,
  CONTACT_PAGE_INFO,
} from "./config";

describe("configuration values", () => {
  it("come from the build profile", () => {
    const profile = readProfile(process.env.TERRIX_PROFILE ?? "test");
    expect(BACKEND_URL).toBe(profile.VITE_BACKEND_URL);
    expect(CLERK_PUBLISHABLE_KEY).toBe(profile.VITE_CLERK_PUBLISHABLE_KEY);
    expect(CENTRE_VIDEO_CHANNEL_URL).toBe(profile.VITE_CENTRE_VIDEO_CHANNEL_URL);
    const centre = { email: profile.VITE_CENTRE_EMAIL, phone: profile.VITE_CENTRE_PHONE };
    expect(CENTRE_CONTACT).toEqual(centre);
    expect(CONTACT_PAGE_INFO).toEqual(centre);
    expect(centre.email).toMatch(/@/);
  });
});
