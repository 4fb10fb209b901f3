// Driving a practice page in the real window: the set-up form's choice groups, the answer
// field, and what the feedback panel and the summary show. Also a page-side log of what the
// Flash presenter put on screen, read by a MutationObserver as the student would see it.
import { APP_ORIGIN, findByText, waitForText, waitUntil } from "../app";
import type { WebDriverSession } from "../webdriver";

export async function openPracticePage(session: WebDriverSession, path: "/flash" | "/listening"): Promise<void> {
  await session.navigate(`${APP_ORIGIN}${path}`);
  const type = path === "/flash" ? "Flash" : "Listening";
  await findByText(session, "button", `Start ${type} Practice`, 30000);
}

// Presses the button reading `option` in the form's field labelled `group`.
export async function choose(session: WebDriverSession, group: string, option: string): Promise<void> {
  await session.click(await findByText(session, `[role=group][aria-label="${group}"] button`, option));
}

export function pressedIn(session: WebDriverSession, group: string): Promise<string[]> {
  return session.execute<string[]>(
    `return [...document.querySelectorAll('[role=group][aria-label="' + arguments[0] + '"] button[aria-pressed=true]')]
       .map((b) => b.innerText.trim());`,
    [group],
  );
}

export function selectedTab(session: WebDriverSession): Promise<string[]> {
  return session.execute<string[]>(
    "return [...document.querySelectorAll('[role=tab][aria-selected=true]')].map((t) => t.innerText.trim());",
  );
}

// WebDriver's Enter key; WebKitWebDriver types "\n" as text and does not submit with it.
const ENTER = "\uE007";

// Types the answer into the real number field and ends it with Enter, as a student does.
export async function answer(session: WebDriverSession, text: string): Promise<void> {
  const field = await waitUntil(() => session.find('input[placeholder="?"]'), 60000, "the answer field");
  await session.type(field, `${text}${ENTER}`);
}

// The numbers listed under "Question:" in the feedback panel.
export async function feedbackNumbers(session: WebDriverSession): Promise<number[]> {
  await waitUntil(
    () =>
      session.execute<boolean>(
        "return [...document.querySelectorAll('p')].some((p) => p.textContent === 'Question:');",
      ),
    15000,
    "the feedback panel",
  );
  const text = await session.execute<string>(
    "return [...document.querySelectorAll('p')].find((p) => p.textContent === 'Question:').nextElementSibling.innerText;",
  );
  return (text.match(/-?\d+/g) ?? []).map(Number);
}

// The figure above each of the summary's (or review's) tiles, by label.
export function tiles(session: WebDriverSession): Promise<Record<string, string>> {
  return session.execute<Record<string, string>>(
    `const out = {};
     for (const label of ["Answered", "Correct", "Missed", "Remaining"]) {
       const p = [...document.querySelectorAll("main p")].find((el) => el.textContent === label);
       out[label] = p?.previousElementSibling?.textContent ?? null;
     }
     return out;`,
  );
}

export async function waitForSummary(session: WebDriverSession): Promise<void> {
  await findByText(session, "button", "Practice Again", 30000);
}

export function bodyHas(session: WebDriverSession, text: string): Promise<boolean> {
  return session.execute<boolean>("return document.body.innerText.includes(arguments[0]);", [text]);
}

export async function waitForFeedback(session: WebDriverSession, verdict: "Correct!" | "Incorrect"): Promise<void> {
  await waitForText(session, verdict, 15000);
}

// Records every change of the Flash number's text ("" while blank, null while no presenter is
// mounted), so each question's flashes can be read back in order.
export const OBSERVE_FLASH = `
  const log = [];
  let last;
  const read = () => {
    const el = document.querySelector("[data-testid=flash-number]");
    const text = el ? el.textContent : null;
    if (text !== last) { log.push(text); last = text; }
  };
  new MutationObserver(read).observe(document.body, { childList: true, subtree: true, characterData: true });
  window.__flashLog = log;
  return true;
`;

// The flashes of each presentation so far, one list per mounted presenter, and whether a blank
// separated every two flashes.
export async function flashedQuestions(
  session: WebDriverSession,
): Promise<{ numbers: number[][]; blanksBetween: boolean }> {
  const log = await session.execute<(string | null)[]>("return window.__flashLog.slice();");
  const numbers: number[][] = [];
  let blanksBetween = true;
  let current: (string | null)[] | null = null;
  for (const entry of [...log, null]) {
    if (entry === null) {
      if (current) {
        const shown = current.filter((text) => text !== "");
        current.forEach((text, i) => {
          if (i > 0 && text !== "" && current![i - 1] !== "") blanksBetween = false;
        });
        numbers.push(shown.map(Number));
      }
      current = null;
    } else {
      (current ??= []).push(entry);
    }
  }
  return { numbers, blanksBetween };
}

export async function clearFlashLog(session: WebDriverSession): Promise<void> {
  await session.execute("window.__flashLog.length = 0;");
}
