// The kit's text field: one native <input>; an absent type means text.
import type { ComponentProps } from "react";
import { mergeClassNames } from "./mergeClassNames";

const BASE =
  "flex h-10 w-full rounded-md border border-input bg-background px-3 py-2 text-sm ring-offset-background file:border-0 file:bg-transparent file:text-sm file:font-medium placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 disabled:cursor-not-allowed disabled:opacity-50";

export function Input({ className, ...props }: ComponentProps<"input">) {
  return <input className={mergeClassNames(BASE, className)} {...props} />;
}
