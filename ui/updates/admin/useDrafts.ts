// The drafts tab: the unpublished posts, loaded on each visit and after a publish or delete.
import { useState } from "react";
import { deletePost, fetchAdminPosts, updatePost, type TokenGetter } from "../../api";
import { displayText, feedItems, itemId, requireList, type FeedItem } from "../feedValues";
import type { RunBusy } from "./useBusy";

export function useDrafts(getToken: TokenGetter, runBusy: RunBusy) {
  const [drafts, setDrafts] = useState<FeedItem[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);

  async function load() {
    setLoading(true);
    setError(null);
    try {
      setDrafts(feedItems(requireList(await fetchAdminPosts(getToken, "Draft"), "drafts")));
    } catch (failure) {
      // The drafts shown before stay under the error.
      setError(failure instanceof Error ? failure.message : "Failed to load drafts");
    } finally {
      setLoading(false);
    }
  }

  function publish(draft: FeedItem) {
    void runBusy(async () => {
      const post = {
        title: displayText(draft.title),
        content: displayText(draft.content),
        status: "Published" as const,
      };
      try {
        await updatePost(getToken, itemId(draft), post);
      } catch {
        return;
      }
      void load();
    });
  }

  async function remove(draft: FeedItem) {
    try {
      await deletePost(getToken, itemId(draft));
    } catch {
      return;
    }
    void load();
  }

  return { drafts, loading, error, load, publish, remove };
}
