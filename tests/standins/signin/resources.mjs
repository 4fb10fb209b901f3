// JSON builders for the sign-in stand-in: environment, client, sign-in attempt, session,
// user, organisation membership and session token, in the shapes the browser SDK parses.
import { signSessionToken } from "../shared-secret.mjs";

const FAR_FUTURE_MS = Date.UTC(2099, 0, 1);
// Long enough that no test sees a refresh, short enough for a 32-bit timer in the SDK.
const TOKEN_LIFETIME_S = 7 * 24 * 3600;

const attribute = (enabled, { firstFactors = [], verifications = [], secondFactors = [] } = {}) => ({
  enabled,
  required: false,
  immutable: false,
  verifications,
  used_for_first_factor: firstFactors.length > 0,
  first_factors: firstFactors,
  used_for_second_factor: secondFactors.length > 0,
  second_factors: secondFactors,
  verify_at_sign_up: false,
});

export function environmentJson() {
  return {
    object: "environment",
    id: "env_standin",
    auth_config: {
      object: "auth_config",
      id: "aac_standin",
      single_session_mode: true,
      claimed_at: null,
      reverification: false,
      preferred_channels: null,
    },
    display_config: {
      object: "display_config",
      id: "display_config_standin",
      instance_environment_type: "development",
      application_name: "Calvorin TERRIX",
      preferred_sign_in_strategy: "password",
      branded: false,
      captcha_public_key: null,
      captcha_widget_type: null,
      captcha_public_key_invisible: null,
      captcha_provider: null,
      captcha_oauth_bypass: [],
      home_url: "https://terrix.test",
      sign_in_url: "https://terrix.test/sign-in",
      sign_up_url: "https://terrix.test/sign-up",
      user_profile_url: "https://terrix.test/user",
      after_sign_in_url: "https://terrix.test/",
      after_sign_up_url: "https://terrix.test/",
      after_sign_out_one_url: "https://terrix.test/sign-in",
      after_sign_out_all_url: "https://terrix.test/sign-in",
      after_switch_session_url: "https://terrix.test/",
      organization_profile_url: "https://terrix.test/organization",
      create_organization_url: "https://terrix.test/create-organization",
      after_leave_organization_url: "https://terrix.test/",
      after_create_organization_url: "https://terrix.test/",
      logo_image_url: "",
      favicon_image_url: "",
      support_email: "",
      clerk_js_version: "6",
      show_devmode_warning: false,
      terms_url: "",
      privacy_policy_url: "",
      waitlist_url: "",
      after_join_waitlist_url: "",
      theme: {
        buttons: { font_color: "#ffffff", font_family: "", font_weight: "" },
        general: {
          color: "#2563eb",
          padding: "",
          box_shadow: "",
          font_color: "",
          font_family: "",
          border_radius: "",
          background_color: "",
          label_font_weight: "",
        },
        accounts: { background_color: "" },
      },
    },
    user_settings: {
      attributes: {
        email_address: attribute(true, {
          firstFactors: ["email_code"],
          verifications: ["email_code"],
          secondFactors: ["email_code"],
        }),
        username: attribute(true, { firstFactors: ["password"] }),
        password: { ...attribute(true), required: true },
        phone_number: attribute(false),
        web3_wallet: attribute(false),
        first_name: attribute(true),
        last_name: attribute(true),
        authenticator_app: attribute(false),
        backup_code: attribute(false),
        passkey: attribute(false),
      },
      actions: { delete_self: false, create_organization: false, create_organizations_limit: null },
      social: {},
      enterprise_sso: { enabled: false },
      sign_in: { second_factor: { required: false, enabled: true } },
      sign_up: {
        captcha_enabled: false,
        captcha_widget_type: "invisible",
        custom_action_required: false,
        progressive: true,
        mode: "restricted",
        legal_consent_enabled: false,
      },
      password_settings: {
        disable_hibp: true,
        min_length: 8,
        max_length: 72,
        require_special_char: false,
        require_numbers: false,
        require_uppercase: false,
        require_lowercase: false,
        show_zxcvbn: false,
        min_zxcvbn_strength: 0,
        enforce_hibp_on_sign_in: false,
        allowed_special_characters: "",
      },
      passkey_settings: { allow_autofill: false, show_sign_in_button: false },
      username_settings: { min_length: 3, max_length: 64 },
    },
    organization_settings: {
      enabled: true,
      max_allowed_memberships: 5,
      force_organization_selection: false,
      actions: { admin_delete: false },
      domains: { enabled: false, enrollment_modes: [], default_role: null },
      slug: { disabled: false },
      organization_creation_defaults: { enabled: false },
    },
    maintenance_mode: false,
  };
}

function organizationJson(membershipIndex, account) {
  const slug = `${account.username.replace(/\W/g, "-")}-centre-${membershipIndex + 1}`;
  return {
    object: "organization",
    id: `org_${slug.replace(/-/g, "_")}`,
    name: `${account.firstName}'s centre ${membershipIndex + 1}`,
    slug,
    image_url: "",
    has_image: false,
    members_count: 1,
    pending_invitations_count: 0,
    max_allowed_memberships: 5,
    admin_delete_enabled: false,
    public_metadata: {},
    created_at: 1767225600000,
    updated_at: 1767225600000,
  };
}

export function membershipsJson(account) {
  return account.memberships.map((role, index) => {
    const organization = organizationJson(index, account);
    return {
      object: "organization_membership",
      id: `orgmem_${account.userId}_${index + 1}`,
      role,
      role_name: role === "org:admin" ? "Admin" : "Member",
      permissions: [],
      public_metadata: {},
      organization,
      public_user_data: publicUserDataJson(account),
      created_at: 1767225600000,
      updated_at: 1767225600000,
    };
  });
}

function publicUserDataJson(account) {
  return {
    user_id: account.userId,
    first_name: account.firstName,
    last_name: account.lastName,
    image_url: "",
    has_image: false,
    identifier: account.username,
    username: account.username,
  };
}

export function userJson(account) {
  return {
    object: "user",
    id: account.userId,
    external_id: null,
    first_name: account.firstName,
    last_name: account.lastName,
    username: account.username,
    image_url: "",
    has_image: false,
    primary_email_address_id: account.emailId,
    primary_phone_number_id: null,
    primary_web3_wallet_id: null,
    email_addresses: [
      {
        object: "email_address",
        id: account.emailId,
        email_address: account.email,
        verification: {
          object: "verification",
          status: "verified",
          strategy: "email_code",
          attempts: null,
          expire_at: null,
        },
        linked_to: [],
        reserved: false,
      },
    ],
    phone_numbers: [],
    web3_wallets: [],
    external_accounts: [],
    passkeys: [],
    enterprise_accounts: [],
    saml_accounts: [],
    organization_memberships: membershipsJson(account),
    password_enabled: true,
    totp_enabled: false,
    backup_code_enabled: false,
    two_factor_enabled: account.secondFactor,
    public_metadata: {},
    unsafe_metadata: {},
    create_organization_enabled: false,
    create_organizations_limit: null,
    delete_self_enabled: false,
    last_sign_in_at: null,
    legal_accepted_at: null,
    created_at: 1767225600000,
    updated_at: 1767225600000,
  };
}

// A signed session token; its organisation claims name the active organisation, if any.
export function sessionToken(session, account) {
  const iat = Math.floor(Date.now() / 1000);
  const membership = membershipsJson(account).find((m) => m.organization.id === session.activeOrganizationId);
  return signSessionToken({
    sid: session.id,
    sub: account.userId,
    iat,
    nbf: iat - 5,
    exp: iat + TOKEN_LIFETIME_S,
    iss: "https://clerk.terrix.test",
    username: account.username,
    org_id: membership ? membership.organization.id : null,
    org_role: membership ? membership.role : null,
    org_slug: membership ? membership.organization.slug : null,
  });
}

export function sessionJson(session, account) {
  return {
    object: "session",
    id: session.id,
    status: session.pendingTask ? "pending" : "active",
    expire_at: FAR_FUTURE_MS,
    abandon_at: FAR_FUTURE_MS,
    last_active_at: session.lastActiveAt,
    last_active_organization_id: session.activeOrganizationId,
    actor: null,
    tasks: session.pendingTask ? [{ key: session.pendingTask }] : null,
    user: userJson(account),
    public_user_data: publicUserDataJson(account),
    factor_verification_age: [0, account.secondFactor ? 0 : -1],
    last_active_token: { object: "token", jwt: sessionToken(session, account) },
    created_at: session.createdAt,
    updated_at: session.lastActiveAt,
  };
}

function verificationJson(status, strategy) {
  if (!status) return null;
  return {
    object: "verification",
    status,
    strategy,
    attempts: status === "verified" ? 1 : 0,
    expire_at: FAR_FUTURE_MS,
    error: null,
  };
}

export function signInJson(attempt, account) {
  const secondFactors = account.secondFactor
    ? [{ strategy: "email_code", email_address_id: account.emailId, safe_identifier: account.email }]
    : null;
  return {
    object: "sign_in_attempt",
    id: attempt.id,
    status: attempt.status,
    supported_identifiers: ["email_address", "username"],
    identifier: attempt.identifier,
    user_data: { first_name: account.firstName, last_name: account.lastName, image_url: "", has_image: false },
    supported_first_factors: [{ strategy: "password" }],
    supported_second_factors: secondFactors,
    first_factor_verification: verificationJson("verified", "password"),
    second_factor_verification: verificationJson(attempt.secondFactorStatus, "email_code"),
    created_session_id: attempt.createdSessionId,
    abandon_at: FAR_FUTURE_MS,
    client_trust_state: null,
  };
}

export function clientJson(client, lookupAccount) {
  const sessions = client.sessions.map((session) => sessionJson(session, lookupAccount(session.userId)));
  return {
    object: "client",
    id: client.id,
    sessions,
    sign_in: client.signIn ? signInJson(client.signIn, lookupAccount(client.signIn.userId)) : null,
    sign_up: null,
    last_active_session_id: client.lastActiveSessionId,
    last_authentication_strategy: client.sessions.length ? "password" : null,
    cookie_expires_at: null,
    captcha_bypass: false,
    created_at: client.createdAt,
    updated_at: client.updatedAt,
  };
}

export function errorJson(code, message, longMessage = message, paramName) {
  return { errors: [{ code, message, long_message: longMessage, meta: paramName ? { param_name: paramName } : {} }] };
}
