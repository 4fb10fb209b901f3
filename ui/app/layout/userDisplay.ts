// How the signed-in user is named in the user menu: name, e-mail and initials.

export interface DisplayedUser {
  firstName?: string | null;
  username?: string | null;
  emailAddresses?: readonly { emailAddress: string }[];
}

// A first name that is present but empty stays empty.
export function displayName(user: DisplayedUser | null | undefined): string {
  return user?.firstName ?? user?.username ?? "User";
}

export function displayEmail(user: DisplayedUser | null | undefined): string | undefined {
  return user?.emailAddresses?.[0]?.emailAddress;
}

// First code point of each blank-separated piece, upper case, at most two code points.
export function initials(name: string): string {
  const firsts = name
    .split(" ")
    .map((piece) => Array.from(piece)[0] ?? "")
    .join("");
  return Array.from(firsts.toUpperCase()).slice(0, 2).join("");
}
