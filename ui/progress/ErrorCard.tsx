// A failure shown on a progress page: heading, the failure's own text, and an optional action.
import type { ReactNode } from "react";
import { Card, CardContent } from "../kit";

interface ErrorCardProps {
  title: string;
  message: string;
  children?: ReactNode;
}

export function ErrorCard({ title, message, children }: ErrorCardProps) {
  return (
    <Card className="border-red-200 bg-red-50" role="alert">
      <CardContent className="space-y-2 pt-6">
        <p className="font-semibold text-red-700">{title}</p>
        <p className="break-all text-sm text-red-600">{message}</p>
        {children}
      </CardContent>
    </Card>
  );
}
