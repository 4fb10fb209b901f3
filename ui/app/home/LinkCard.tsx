// A home-page card that opens a page: by pointer anywhere on it, or by Enter when focused.
import { ChevronRight, type LucideIcon } from "lucide-react";
import { Card, CardContent, mergeClassNames } from "../../kit";

export interface LinkCardProps {
  title: string;
  subtitle: string;
  icon: LucideIcon;
  // Whole class names for the icon and its tile.
  iconClassName: string;
  tileClassName: string;
  rises: boolean;
  onOpen: () => void;
}

export function LinkCard({ title, subtitle, icon: Icon, iconClassName, tileClassName, rises, onOpen }: LinkCardProps) {
  return (
    <Card
      role="link"
      tabIndex={0}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key === "Enter") onOpen();
      }}
      className={mergeClassNames("cursor-pointer transition-all hover:shadow-md", rises && "hover:-translate-y-0.5")}
    >
      <CardContent className="flex items-center gap-4 p-4">
        <div
          className={mergeClassNames("flex h-12 w-12 shrink-0 items-center justify-center rounded-xl", tileClassName)}
        >
          <Icon className={mergeClassNames("h-6 w-6", iconClassName)} />
        </div>
        <div className="min-w-0 flex-1">
          <h3 className="font-semibold">{title}</h3>
          <p className="text-xs text-muted-foreground">{subtitle}</p>
        </div>
        <ChevronRight className="h-5 w-5 shrink-0 text-muted-foreground" />
      </CardContent>
    </Card>
  );
}
