// The e-mail code card of a sign-in with a second factor.
import { Mail } from "lucide-react";
import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle, Input } from "../kit";
import { FormError } from "./FormError";

export const SIGN_IN_CARD_CLASSES = "w-full max-w-sm shadow-lg";

interface VerifyCodeCardProps {
  identifier: string;
  verificationCode: string;
  onVerificationCodeChange: (code: string) => void;
  loading: boolean;
  errorMessage: string | null;
  onVerify: () => void;
  onResend: () => void;
  onBack: () => void;
  description?: string;
}

export function VerifyCodeCard(props: VerifyCodeCardProps) {
  const { identifier, verificationCode, onVerificationCodeChange, loading, errorMessage, onVerify, onResend, onBack } =
    props;
  const description =
    props.description ??
    (identifier.includes("@")
      ? `A verification code was sent to ${identifier}`
      : "A verification code was sent to your admin email.");
  return (
    <Card className={SIGN_IN_CARD_CLASSES}>
      <CardHeader className="items-center text-center">
        <div className="flex h-11 w-11 items-center justify-center rounded-lg bg-blue-slate-100">
          <Mail className="h-5 w-5 text-blue-slate-600" />
        </div>
        <CardTitle>Check your email</CardTitle>
        <CardDescription>{description}</CardDescription>
      </CardHeader>
      <CardContent className="space-y-4">
        <div className="space-y-2">
          <label htmlFor="code" className="text-sm font-medium">
            Verification code
          </label>
          <Input
            id="code"
            placeholder="000000"
            autoFocus
            autoComplete="off"
            className="text-center text-lg tracking-[8px]"
            value={verificationCode}
            onChange={(event) => onVerificationCodeChange(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter" && !loading) onVerify();
            }}
          />
        </div>
        <FormError message={errorMessage} />
        <div className="space-y-2">
          <Button className="w-full bg-blue-slate-500 hover:bg-blue-slate-600" disabled={loading} onClick={onVerify}>
            {loading ? "Verifying..." : "Verify"}
          </Button>
          <Button variant="outline" className="w-full" disabled={loading} onClick={onResend}>
            Resend code
          </Button>
          <Button variant="ghost" className="w-full" disabled={loading} onClick={onBack}>
            Back to sign in
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
