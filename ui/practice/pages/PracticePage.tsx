// What the Listening and Flash pages share: the set-up view behind the settings' first load,
// the drill view, and saving each finished run. A save never changes which drill is on screen;
// a failed one is shown until the next Start or the next successful save.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { Skeleton } from "../../kit";
import { consoleLogger } from "../../host/consoleLog";
import { saveSession, useSettings, type PracticeSettings, type PracticeType, type SessionResult } from "../../store";
import { PracticeRunner, type ShowingProps } from "../runner/PracticeRunner";
import { PracticeSetupForm } from "../setup/PracticeSetupForm";

export const SAVE_FAILED_PREFIX = "This session could not be saved: ";
const log = consoleLogger("[Practice]");

export interface PracticePageProps {
  type: PracticeType;
  heading: string;
  line: string;
  renderPresenter: (props: ShowingProps) => ReactNode;
}

interface Drill {
  id: number;
  settings: PracticeSettings;
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function PracticePage({ type, heading, line, renderPresenter }: PracticePageProps) {
  const { loading } = useSettings();
  // Only the first load gates the form; a later reload must not reset choices on screen.
  const [loadedOnce, setLoadedOnce] = useState(!loading);
  if (!loading && !loadedOnce) setLoadedOnce(true);
  const [drill, setDrill] = useState<Drill | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const start = (settings: PracticeSettings) => {
    setSaveError(null);
    setDrill((current) => ({ id: (current?.id ?? 0) + 1, settings }));
  };

  const save = async (result: SessionResult) => {
    try {
      await saveSession(result);
      if (mounted.current) setSaveError(null);
    } catch (error) {
      if (mounted.current) setSaveError(SAVE_FAILED_PREFIX + errorMessage(error));
      else log.error(`${SAVE_FAILED_PREFIX}${errorMessage(error)}`);
    }
  };

  const message = saveError ? (
    <p role="alert" className="rounded-md bg-red-50 p-3 text-sm text-red-700">
      {saveError}
    </p>
  ) : null;

  if (drill) {
    return (
      <div className="flex flex-col gap-4">
        {message}
        <PracticeRunner
          key={drill.id}
          settings={drill.settings}
          onExit={() => setDrill(null)}
          onFinish={save}
          renderShowing={renderPresenter}
        />
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-6">
      <div>
        <h1 className="text-2xl font-bold tracking-tight">{heading}</h1>
        <p className="text-sm text-muted-foreground">{line}</p>
      </div>
      {message}
      {loadedOnce ? (
        <PracticeSetupForm type={type} onStart={start} />
      ) : (
        <Skeleton data-testid="setup-placeholder" className="h-96 w-full" />
      )}
    </div>
  );
}
