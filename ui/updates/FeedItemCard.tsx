// One notification or post. Backend text goes in as text children only, never as markup, and
// keeps its line breaks and runs of blanks.
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../kit";

interface FeedItemCardProps {
  title: string;
  date: string;
  text: string;
}

export function FeedItemCard({ title, date, text }: FeedItemCardProps) {
  return (
    <Card data-feed-item="">
      <CardHeader className="pb-2">
        <CardTitle className="text-base">{title}</CardTitle>
        {date !== "" && <CardDescription>{date}</CardDescription>}
      </CardHeader>
      <CardContent>
        <p className="whitespace-pre-wrap break-words text-sm text-muted-foreground">{text}</p>
      </CardContent>
    </Card>
  );
}
