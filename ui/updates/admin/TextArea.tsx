// A multi-line text field in the look of the kit's Input, which has no such field.
import type { ComponentProps } from "react";
import { mergeClassNames } from "../../kit";

export function TextArea({ className, ...props }: ComponentProps<"textarea">) {
  return (
    <textarea
      className={mergeClassNames(
        "flex w-full resize-none rounded-md border border-input bg-background px-3 py-2 text-sm ring-offset-background placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 disabled:cursor-not-allowed disabled:opacity-50",
        className,
      )}
      {...props}
    />
  );
}
