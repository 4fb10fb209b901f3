// Two small buttons choosing a post's status; the chosen one is drawn solid.
import type { ReactNode } from "react";
import type { PostStatus } from "../../api";
import { Button } from "../../kit";

interface StatusChoiceProps {
  value: PostStatus;
  onChange: (status: PostStatus) => void;
  labels: Record<PostStatus, ReactNode>;
}

export function StatusChoice({ value, onChange, labels }: StatusChoiceProps) {
  return (
    <div className="flex gap-2" role="group" aria-label="Status">
      {(["Draft", "Published"] as const).map((status) => (
        <Button
          key={status}
          type="button"
          size="sm"
          variant={value === status ? "default" : "outline"}
          aria-pressed={value === status}
          onClick={() => onChange(status)}
        >
          {labels[status]}
        </Button>
      ))}
    </div>
  );
}
