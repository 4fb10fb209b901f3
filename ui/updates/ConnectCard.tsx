// The link to the centre's video channel. A new-window link: the host hands it to the system
// browser, so the application's window never leaves its own pages.
import { ExternalLink, Video } from "lucide-react";
import { CENTRE_VIDEO_CHANNEL_URL } from "../app/config";
import { Card, CardContent, CardHeader, CardTitle } from "../kit";

export function ConnectCard() {
  return (
    <Card>
      <CardHeader>
        <CardTitle className="text-lg">Connect</CardTitle>
      </CardHeader>
      <CardContent>
        <a
          href={CENTRE_VIDEO_CHANNEL_URL}
          target="_blank"
          rel="noopener noreferrer"
          className="flex items-center gap-3 rounded-lg p-2 transition-colors hover:bg-muted"
        >
          <span className="flex h-10 w-10 items-center justify-center rounded-lg bg-red-100">
            <Video className="h-5 w-5 text-red-600" aria-hidden="true" />
          </span>
          <span className="flex-1">
            <span className="block text-sm font-medium">YouTube</span>
            <span className="block text-xs text-muted-foreground">Watch videos and lessons</span>
          </span>
          <ExternalLink className="h-4 w-4 text-muted-foreground" aria-hidden="true" />
        </a>
      </CardContent>
    </Card>
  );
}
