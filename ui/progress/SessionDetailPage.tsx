// The review of one saved session at "/progress/session/:id". The router keeps this element
// when only the id changes, so the session is read again for every id, and an answer that
// arrives for an earlier id is dropped.
import { useEffect, useState } from "react";
import { useParams } from "react-router";
import { consoleLogger } from "../host/consoleLog";
import { getSession, type SavedSession } from "../store";
import { Card, CardContent, CardHeader, CardTitle, ResultTile, Skeleton } from "../kit";
import { AnswerReview } from "./AnswerReview";
import { formatDuration, formatNumber, formatSessionDate, joinParts } from "./format";
import { parseSessionId } from "./sessionId";

// The progress lines carry no prefix.
const log = consoleLogger();

type Outcome = { session: SavedSession | null } | { failure: string };

export function SessionDetailPage() {
  const { id } = useParams();
  const sessionId = parseSessionId(id);
  const [answer, setAnswer] = useState<{ sessionId: number; outcome: Outcome } | null>(null);

  useEffect(() => {
    if (sessionId === null) return;
    let current = true;
    getSession(sessionId).then(
      (session) => {
        if (current) setAnswer({ sessionId, outcome: { session } });
      },
      (failure: unknown) => {
        if (!current) return;
        const message = failure instanceof Error ? failure.message : String(failure);
        log.error("Session load error:", message, failure);
        setAnswer({ sessionId, outcome: { failure: message } });
      },
    );
    return () => {
      current = false;
    };
  }, [sessionId]);

  if (sessionId === null)
    return <SessionNotice title="Session not found" text="This practice session is no longer available." />;
  if (answer?.sessionId !== sessionId) return <LoadingView />;
  const { outcome } = answer;
  if ("failure" in outcome) return <SessionNotice title="Unable to load session" text={outcome.failure} />;
  if (outcome.session === null)
    return <SessionNotice title="Session not found" text="This practice session is no longer available." />;
  return <SessionReview session={outcome.session} />;
}

function LoadingView() {
  return (
    <div className="space-y-4" aria-busy="true">
      <Skeleton className="h-8 w-48" />
      <Skeleton className="h-64 w-full" />
    </div>
  );
}

function SessionNotice({ title, text }: { title: string; text: string }) {
  return (
    <div className="flex flex-col items-center gap-2 py-16 text-center">
      <h1 className="text-lg font-bold">{title}</h1>
      <p className="break-all text-muted-foreground">{text}</p>
    </div>
  );
}

function SessionReview({ session }: { session: SavedSession }) {
  const details = joinParts([
    String(session.practiceType),
    formatSessionDate(session.finishedAt),
    formatDuration(session.durationMs),
  ]);
  return (
    <div className="space-y-6">
      <div className="space-y-1 text-center">
        <p className="text-sm font-semibold text-pale-sky-500">
          {session.endedEarly ? "Practice Exited Early" : "Practice Complete"}
        </p>
        <p className="text-5xl font-bold">{`${Math.round(session.accuracy)}%`}</p>
        <p className="text-muted-foreground">{`${session.correct} of ${session.answered} answered correctly`}</p>
        <p className="text-sm text-muted-foreground">{details}</p>
      </div>
      <div className="grid grid-cols-4 gap-3">
        <ResultTile label="Answered" value={formatNumber(session.answered)} />
        <ResultTile label="Correct" value={formatNumber(session.correct)} />
        <ResultTile label="Missed" value={formatNumber(session.missed)} />
        <ResultTile label="Remaining" value={formatNumber(session.remaining)} />
      </div>
      <Card>
        <CardHeader>
          <CardTitle className="text-lg">Review</CardTitle>
        </CardHeader>
        <CardContent>
          <AnswerReview answers={session.answers} />
        </CardContent>
      </Card>
    </div>
  );
}
