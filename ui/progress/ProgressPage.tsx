// The progress page at "/progress": figures of the chosen range from the store's statistics,
// activity by day and the newest sessions. Every figure comes from `useProgress`; the page
// computes none itself, so days and percentages are the store's (local calendar, rounded once).
import { useState } from "react";
import { Calculator, Calendar, ChartColumn, CircleCheck, Flame, Volume2, Zap } from "lucide-react";
import { useNavigate } from "react-router";
import { consoleLogger } from "../host/consoleLog";
import { deleteSession, useProgress, type PracticeTypeTotals, type ProgressRange } from "../store";
import {
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Tabs,
  TabsList,
  TabsTrigger,
  mergeClassNames,
} from "../kit";
import { ActivityChart } from "./ActivityChart";
import { ErrorCard } from "./ErrorCard";
import { formatCount } from "./format";
import { MetricTile } from "./MetricTile";
import { practiceTypeLook } from "./practiceTypeLook";
import { RecentSessions } from "./RecentSessions";

// The progress lines carry no prefix.
const log = consoleLogger();

export const PROGRESS_RANGES: readonly ProgressRange[] = ["7D", "30D", "All"];

function isRange(value: string): value is ProgressRange {
  return (PROGRESS_RANGES as readonly string[]).includes(value);
}

function failureMessage(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

export function ProgressPage() {
  const { data, range, setRange, loaded, error, refresh } = useProgress("30D");
  // A failed delete is shown: a student with full storage deletes sessions to make room.
  const [deleteError, setDeleteError] = useState<string | null>(null);
  const { overview, byType, practiceHistory } = data;

  function chooseRange(value: string) {
    if (!isRange(value)) return;
    setDeleteError(null);
    setRange(value);
  }

  function tryAgain() {
    setDeleteError(null);
    void refresh();
  }

  async function removeSession(id: number) {
    setDeleteError(null);
    try {
      await deleteSession(id);
    } catch (failure) {
      const message = failureMessage(failure);
      log.error("Session delete error:", message, failure);
      setDeleteError(message);
      return;
    }
    void refresh();
  }

  return (
    <div className="space-y-6">
      <div>
        <h1 className="text-2xl font-bold tracking-tight">Progress</h1>
        <p className="text-sm text-muted-foreground">Track accuracy, volume, and recent practice patterns</p>
      </div>

      <Tabs value={range} onValueChange={chooseRange}>
        <TabsList>
          {PROGRESS_RANGES.map((entry) => (
            <TabsTrigger key={entry} value={entry}>
              {entry}
            </TabsTrigger>
          ))}
        </TabsList>
      </Tabs>

      {error !== null && (
        <ErrorCard title="Unable to load progress" message={error}>
          <Button variant="outline" size="sm" onClick={tryAgain}>
            Try again
          </Button>
        </ErrorCard>
      )}
      {deleteError !== null && <ErrorCard title="Unable to delete session" message={deleteError} />}

      {loaded && overview.sessions === 0 && <EmptyProgressCard />}

      <div className="grid grid-cols-4 gap-3">
        <MetricTile label="Streak" value={`${overview.streak}d`} icon={Flame} color="text-orange-500" />
        <MetricTile label="Accuracy" value={`${overview.accuracy}%`} icon={CircleCheck} color="text-emerald-500" />
        <MetricTile label="Answered" value={formatCount(overview.answered)} icon={Calculator} color="text-blue-500" />
        <MetricTile label="Sessions" value={formatCount(overview.sessions)} icon={Calendar} color="text-violet-500" />
      </div>

      <Card>
        <CardHeader>
          <CardTitle className="text-lg">By Practice Type</CardTitle>
        </CardHeader>
        <CardContent className="grid grid-cols-2 gap-3">
          {byType.map((totals) => (
            <PracticeTypePanel key={totals.practiceType} totals={totals} />
          ))}
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle className="text-lg">Activity</CardTitle>
          <CardDescription>Questions answered by day</CardDescription>
        </CardHeader>
        <CardContent>
          <ActivityChart activity={overview.activity} />
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle className="text-lg">Recent Sessions</CardTitle>
        </CardHeader>
        <CardContent>
          <RecentSessions sessions={practiceHistory} onDelete={(id) => void removeSession(id)} />
        </CardContent>
      </Card>
    </div>
  );
}

function PracticeTypePanel({ totals }: { totals: PracticeTypeTotals }) {
  const look = practiceTypeLook(totals.practiceType);
  const Icon = look.icon;
  return (
    <div className="rounded-lg bg-muted/50 p-4" data-practice-type={totals.practiceType}>
      <div className="flex items-center gap-2 text-sm font-medium">
        <Icon className={mergeClassNames("h-4 w-4", look.iconColor)} aria-hidden="true" />
        {totals.practiceType}
      </div>
      <p className="mt-2 text-2xl font-bold">{`${totals.accuracy}%`}</p>
      {/* Plain concatenation on purpose: no grouping and "1 sessions", as the tiles' twins. */}
      <p className="text-xs text-muted-foreground">{`${totals.answered} answered · ${totals.sessions} sessions`}</p>
    </div>
  );
}

function EmptyProgressCard() {
  const navigate = useNavigate();
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-3 pt-6 text-center">
        <ChartColumn className="h-12 w-12 text-muted-foreground" aria-hidden="true" />
        <p className="text-lg font-semibold">Start a session</p>
        <p className="text-muted-foreground">Your stats will appear after your first saved practice session.</p>
        <div className="flex gap-2">
          <Button onClick={() => navigate("/listening")}>
            <Volume2 className="mr-2 h-4 w-4" aria-hidden="true" />
            Listening
          </Button>
          <Button variant="outline" onClick={() => navigate("/flash")}>
            <Zap className="mr-2 h-4 w-4" aria-hidden="true" />
            Flash
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
