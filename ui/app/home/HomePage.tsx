// The dashboard at "/": greeting, cards to the practice and updates pages, the 30-day
// snapshot, and the first-run onboarding until it has been completed.
import { useUser } from "@clerk/react";
import { BookOpen, Newspaper, Volume2, Zap } from "lucide-react";
import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { Button, Card, CardContent, CardHeader, CardTitle } from "../../kit";
import { useProgress, useSettings } from "../../store";
import { LinkCard, type LinkCardProps } from "./LinkCard";
import { OnboardingDialog } from "./OnboardingDialog";
import { snapshotTiles } from "./snapshotTiles";
import { StatTile } from "./StatTile";

type CardEntry = Omit<LinkCardProps, "rises" | "onOpen"> & { path: string };

// Side by side, rising on hover.
const PRACTICE_CARDS: readonly CardEntry[] = [
  {
    title: "Listening Practice",
    subtitle: "Audio mental math",
    path: "/listening",
    icon: Volume2,
    iconClassName: "text-blue-slate-500",
    tileClassName: "bg-blue-slate-100",
  },
  {
    title: "Flash Practice",
    subtitle: "Visual number recall",
    path: "/flash",
    icon: Zap,
    iconClassName: "text-pale-sky-500",
    tileClassName: "bg-pale-sky-100",
  },
];

// Full width, not rising.
const MORE_CARDS: readonly CardEntry[] = [
  {
    title: "Structure",
    subtitle: "Understand the format and build a strong practice routine",
    path: "/structure",
    icon: BookOpen,
    iconClassName: "text-pale-sky-600",
    tileClassName: "bg-pale-sky-50",
  },
  {
    title: "Updates & Social",
    subtitle: "View updates and posts",
    path: "/updates",
    icon: Newspaper,
    iconClassName: "text-sand-dune-600",
    tileClassName: "bg-sand-dune-50",
  },
];

export function HomePage() {
  const navigate = useNavigate();
  const { user } = useUser();
  const { settings, loading, setSetting } = useSettings();
  const progress = useProgress("30D");
  const [shown, setShown] = useState(false);

  useEffect(() => {
    // Only opens; closing is the dialog's own doing.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    if (!loading && !settings.onboarding_completed) setShown(true);
  }, [loading, settings.onboarding_completed]);

  const onOpenChange = (open: boolean) => {
    if (!open) setSetting("onboarding_completed", "true").catch(() => {});
    setShown(open);
  };

  const firstName = user?.firstName;

  return (
    <div className="space-y-6">
      <div className="mt-1 flex flex-col items-center gap-3 text-center">
        <img src="/images/calvorin-horizontal.png" alt="Calvorin TERRIX" className="h-14 w-auto" />
        <h2 className="text-lg font-semibold">{firstName ? `Welcome back, ${firstName}` : "Welcome back"}</h2>
        <p className="text-sm text-muted-foreground">Ready to train your brain today?</p>
      </div>

      <div className="grid grid-cols-2 gap-4">
        {PRACTICE_CARDS.map((card) => (
          <LinkCard key={card.path} {...card} rises onOpen={() => navigate(card.path)} />
        ))}
      </div>
      {MORE_CARDS.map((card) => (
        <LinkCard key={card.path} {...card} rises={false} onOpen={() => navigate(card.path)} />
      ))}

      <Card>
        <CardHeader className="flex-row items-center justify-between pb-2">
          <div>
            <CardTitle className="text-lg">Your Progress</CardTitle>
            <p className="text-xs text-muted-foreground">A quick snapshot of recent practice</p>
          </div>
          <Button variant="ghost" size="sm" onClick={() => navigate("/progress")}>
            View all
          </Button>
        </CardHeader>
        <CardContent className="grid grid-cols-4 gap-4">
          {snapshotTiles(progress.data, progress.loading).map((tile) => (
            <StatTile key={tile.label} {...tile} />
          ))}
        </CardContent>
      </Card>

      <OnboardingDialog open={shown} onOpenChange={onOpenChange} setSetting={setSetting} />
    </div>
  );
}
