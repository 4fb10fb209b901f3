// Loads the public feed: the first notifications and posts, both at once. A list whose request
// fails counts as empty (only the console tells); a request that succeeds without a list fails
// the whole load. Every attempt is its own effect run, so the answers of a load that ends after
// the page was left, or after a newer attempt started, are dropped.
import { useEffect, useState } from "react";
import { fetchNotifications, fetchPosts } from "../api";
import { BACKEND_URL } from "../app/config";
import { consoleLogger } from "../host/consoleLog";
import { feedItems, requireList, type FeedItem } from "./feedValues";

export const UPDATES_PAGE_SIZE = 30;

const log = consoleLogger("[Updates]");

export interface UpdatesFeed {
  posts: FeedItem[];
  notifications: FeedItem[];
  loading: boolean;
  error: string | null;
}

function failedAsEmpty(list: string) {
  return (failure: unknown): unknown[] => {
    log.warn(`${list} fetch failed:`, failure);
    return [];
  };
}

async function loadFeed(): Promise<UpdatesFeed> {
  log.log(`Loading from ${BACKEND_URL}`);
  const [postsAnswer, notificationsAnswer] = await Promise.all([
    fetchPosts(UPDATES_PAGE_SIZE, 0).catch(failedAsEmpty("posts")),
    fetchNotifications(UPDATES_PAGE_SIZE, 0).catch(failedAsEmpty("notifications")),
  ]);
  // The list check runs after both catches: an answer that is no list fails the load.
  try {
    const posts = requireList(postsAnswer, "posts");
    const notifications = requireList(notificationsAnswer, "notifications");
    log.log(`Got ${posts.length} posts, ${notifications.length} notifications`);
    return { posts: feedItems(posts), notifications: feedItems(notifications), loading: false, error: null };
  } catch (failure) {
    log.error("load failed:", failure);
    const error = failure instanceof Error ? failure.message : "Failed to load";
    return { posts: [], notifications: [], loading: false, error };
  }
}

export function useUpdatesFeed(): UpdatesFeed & { reload: () => void } {
  const [feed, setFeed] = useState<UpdatesFeed>({ posts: [], notifications: [], loading: true, error: null });
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    void loadFeed().then((loaded) => {
      if (current) setFeed(loaded);
    });
    return () => {
      current = false;
    };
  }, [attempt]);

  const reload = () => {
    setFeed((previous) => ({ ...previous, loading: true, error: null }));
    setAttempt((previous) => previous + 1);
  };

  return { ...feed, reload };
}
