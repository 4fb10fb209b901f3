// The sign-in form: the username and password card, or the e-mail code card while the
// second factor is pending.
import { useState, type KeyboardEvent } from "react";
import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle, Input } from "../kit";
import { FormError } from "./FormError";
import { HelpDialog } from "./HelpDialog";
import { useSignInFlow } from "./useSignInFlow";
import { SIGN_IN_CARD_CLASSES, VerifyCodeCard } from "./VerifyCodeCard";

export function SignInForm() {
  const flow = useSignInFlow();
  const [helpOpen, setHelpOpen] = useState(false);
  const busy = flow.loading || flow.fetchStatus === "fetching";

  if (flow.pendingVerification) {
    return (
      <VerifyCodeCard
        identifier={flow.identifier}
        verificationCode={flow.verificationCode}
        onVerificationCodeChange={flow.setVerificationCode}
        loading={flow.loading}
        errorMessage={flow.errorMessage}
        onVerify={() => void flow.handleVerifyCode()}
        onResend={() => void flow.handleResendCode()}
        onBack={flow.resetVerification}
      />
    );
  }

  const submitOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter" && !busy) void flow.handleSignIn();
  };

  return (
    <Card className={SIGN_IN_CARD_CLASSES}>
      <CardHeader>
        <CardTitle>Sign in</CardTitle>
        <CardDescription>Enter your username and password</CardDescription>
      </CardHeader>
      <CardContent className="space-y-4">
        <div className="space-y-2">
          <label htmlFor="identifier" className="text-sm font-medium">
            Username
          </label>
          <Input
            id="identifier"
            placeholder="username"
            autoCapitalize="off"
            autoCorrect="off"
            autoComplete="off"
            spellCheck={false}
            value={flow.identifier}
            onChange={(event) => flow.setIdentifier(event.target.value)}
            onKeyDown={submitOnEnter}
          />
        </div>
        <div className="space-y-2">
          <label htmlFor="password" className="text-sm font-medium">
            Password
          </label>
          <Input
            id="password"
            type="password"
            placeholder="password"
            autoCapitalize="off"
            autoComplete="current-password"
            value={flow.password}
            onChange={(event) => flow.setPassword(event.target.value)}
            onKeyDown={submitOnEnter}
          />
        </div>
        <FormError message={flow.errorMessage} />
        <Button
          className="w-full bg-blue-slate-500 hover:bg-blue-slate-600"
          disabled={busy}
          onClick={() => void flow.handleSignIn()}
        >
          {busy ? "Signing in..." : "Sign in"}
        </Button>
        <Button variant="link" className="w-full text-blue-slate-600" onClick={() => setHelpOpen(true)}>
          Need help?
        </Button>
      </CardContent>
      <HelpDialog open={helpOpen} onOpenChange={setHelpOpen} />
    </Card>
  );
}
