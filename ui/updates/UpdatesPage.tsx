// The updates page at "/updates": the centre's notifications and posts, newest as the backend
// orders them, and the link to its video channel.
import { useState } from "react";
import { Skeleton, Tabs, TabsList, TabsTrigger } from "../kit";
import { ConnectCard } from "./ConnectCard";
import { EmptyFeedCard } from "./EmptyFeedCard";
import { FeedItemCard } from "./FeedItemCard";
import { displayText, formatLongDate, itemKey, postDate } from "./feedValues";
import { UpdatesErrorCard } from "./UpdatesErrorCard";
import { useUpdatesFeed } from "./useUpdatesFeed";

type FeedTab = "updates" | "posts";

export function UpdatesPage() {
  const { posts, notifications, loading, error, reload } = useUpdatesFeed();
  const [tab, setTab] = useState<FeedTab>("updates");

  return (
    <div className="space-y-6">
      <div>
        <h1 className="text-2xl font-bold tracking-tight">Updates &amp; Social</h1>
        <p className="text-sm text-muted-foreground">Stay connected with the latest from TERRIX</p>
      </div>
      {loading ? (
        <div className="space-y-4" aria-busy="true">
          <Skeleton className="h-10 w-48" />
          <Skeleton className="h-32 w-full" />
          <Skeleton className="h-32 w-full" />
        </div>
      ) : error !== null ? (
        <UpdatesErrorCard message={error} onRetry={reload} />
      ) : (
        <>
          <Tabs value={tab} onValueChange={(value) => setTab(value === "posts" ? "posts" : "updates")}>
            <TabsList>
              <TabsTrigger value="updates">Updates</TabsTrigger>
              <TabsTrigger value="posts">Posts</TabsTrigger>
            </TabsList>
          </Tabs>
          <div className="space-y-4">
            {tab === "updates" ? (
              notifications.length === 0 ? (
                <EmptyFeedCard noun="updates" source="Announcements" />
              ) : (
                notifications.map((item, i) => (
                  <FeedItemCard
                    key={itemKey(item, i)}
                    title={displayText(item.title)}
                    date={formatLongDate(item.createdAt)}
                    text={displayText(item.body)}
                  />
                ))
              )
            ) : posts.length === 0 ? (
              <EmptyFeedCard noun="posts" source="Posts" />
            ) : (
              posts.map((item, i) => (
                <FeedItemCard
                  key={itemKey(item, i)}
                  title={displayText(item.title)}
                  date={postDate(item)}
                  text={displayText(item.content)}
                />
              ))
            )}
          </div>
          <ConnectCard />
        </>
      )}
    </div>
  );
}
