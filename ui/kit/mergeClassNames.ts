// Combines class lists for the kit and the pages: clsx joins, tailwind-merge drops
// classes overridden by a later one, so a caller's class always wins.
import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

export type { ClassValue };

export function mergeClassNames(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}
