// The sign-in cards' error line: small red text that one click selects whole.
export function FormError({ message }: { message: string | null }) {
  if (!message) return null;
  return (
    <p role="alert" className="select-all text-sm font-semibold text-red-600">
      {message}
    </p>
  );
}
