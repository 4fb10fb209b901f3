// Full-viewport spinner shown while the sign-in bridge starts.
import { Spinner } from "../kit";

export function StartupSpinner() {
  return (
    <div className="flex h-screen w-full items-center justify-center bg-background">
      <Spinner />
    </div>
  );
}
