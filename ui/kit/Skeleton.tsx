// Placeholder block that pulses while its content loads; callers give the size.
import type { ComponentProps } from "react";
import { mergeClassNames } from "./mergeClassNames";

export function Skeleton({ className, ...props }: ComponentProps<"div">) {
  return <div className={mergeClassNames("animate-pulse rounded-md bg-muted", className)} {...props} />;
}
