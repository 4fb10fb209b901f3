// The newest sessions of the range, each row opening its review or deleting it. The two are
// sibling buttons, so a delete never opens the review.
import { ChevronRight, Trash2 } from "lucide-react";
import { useNavigate } from "react-router";
import type { SessionSummary } from "../store";
import { mergeClassNames } from "../kit";
import { formatSessionLine } from "./format";
import { practiceTypeLook } from "./practiceTypeLook";

export const RECENT_SESSION_COUNT = 10;

interface RecentSessionsProps {
  sessions: SessionSummary[];
  onDelete: (id: number) => void;
}

export function RecentSessions({ sessions, onDelete }: RecentSessionsProps) {
  if (sessions.length === 0) {
    return <p className="py-6 text-center text-sm text-muted-foreground">No sessions yet</p>;
  }
  return (
    <ul className="space-y-2">
      {sessions.slice(0, RECENT_SESSION_COUNT).map((session) => (
        <SessionRow key={session.id} session={session} onDelete={onDelete} />
      ))}
    </ul>
  );
}

function SessionRow({ session, onDelete }: { session: SessionSummary; onDelete: (id: number) => void }) {
  const navigate = useNavigate();
  const look = practiceTypeLook(session.practiceType);
  const Icon = look.icon;
  return (
    <li className="flex items-center gap-2 rounded-lg transition-colors hover:bg-muted/50" data-session-id={session.id}>
      <button
        type="button"
        className="flex min-w-0 flex-1 cursor-pointer items-center gap-3 p-2 text-left"
        onClick={() => navigate(`/progress/session/${session.id}`)}
      >
        <span
          className={mergeClassNames(
            "flex h-9 w-9 shrink-0 items-center justify-center rounded-lg",
            look.tileBackground,
          )}
        >
          <Icon className={mergeClassNames("h-4 w-4", look.iconColor)} aria-hidden="true" />
        </span>
        <span className="min-w-0 flex-1">
          <span className="flex items-center gap-2 text-sm font-medium">
            {String(session.practiceType)}
            {session.endedEarly && <span className="text-xs text-amber-600">Ended early</span>}
          </span>
          <span className="block truncate text-xs text-muted-foreground">
            {formatSessionLine(session.finishedAt, session.settings)}
          </span>
        </span>
        <span className="text-right">
          <span className="block text-lg font-bold">{`${session.accuracy}%`}</span>
          <span className="block text-xs text-muted-foreground">{`${session.correct}/${session.answered}`}</span>
        </span>
        <ChevronRight className="h-4 w-4 shrink-0 text-muted-foreground" aria-hidden="true" />
      </button>
      <button
        type="button"
        aria-label="Delete session"
        className="shrink-0 cursor-pointer rounded-md p-2 text-muted-foreground transition-colors hover:bg-red-50 hover:text-red-600"
        onClick={() => onDelete(session.id)}
      >
        <Trash2 className="h-4 w-4" aria-hidden="true" />
      </button>
    </li>
  );
}
