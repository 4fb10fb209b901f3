// The manage tab: every post and notification, loaded on each visit and after each change,
// and the one editor over an entry, which stays open across tab changes until it is saved
// or cancelled.
import { useState } from "react";
import {
  deleteNotification,
  deletePost,
  fetchAdminNotifications,
  fetchAdminPosts,
  updatePost,
  type TokenGetter,
} from "../../api";
import { displayText, feedItems, itemId, type FeedItem } from "../feedValues";
import type { EditorState } from "./ContentEditor";
import { mergeManageList, type ManageEntry } from "./manageList";
import type { RunBusy } from "./useBusy";

// The list shows what it can: a failed request or an answer that is no list is empty.
const listOrEmpty = (answer: unknown) => (Array.isArray(answer) ? feedItems(answer) : []);
const emptyOnFailure = () => [];

export function useManageList(getToken: TokenGetter, runBusy: RunBusy) {
  const [posts, setPosts] = useState<FeedItem[]>([]);
  const [notifications, setNotifications] = useState<FeedItem[]>([]);
  const [loading, setLoading] = useState(false);
  const [editor, setEditor] = useState<EditorState | null>(null);

  // Overlapping loads are not cancelled: the last to finish sets the list.
  async function load() {
    setLoading(true);
    const [postAnswer, notificationAnswer] = await Promise.all([
      fetchAdminPosts(getToken).catch(emptyOnFailure),
      fetchAdminNotifications(getToken).catch(emptyOnFailure),
    ]);
    setPosts(listOrEmpty(postAnswer));
    setNotifications(listOrEmpty(notificationAnswer));
    setLoading(false);
  }

  async function remove({ kind, item }: ManageEntry) {
    try {
      await (kind === "post" ? deletePost(getToken, itemId(item)) : deleteNotification(getToken, itemId(item)));
    } catch {
      return;
    }
    void load();
  }

  function edit({ kind, item }: ManageEntry) {
    setEditor({
      id: itemId(item),
      kind: kind === "post" ? "post" : "notification",
      title: displayText(item.title),
      text: displayText(kind === "post" ? item.content : item.body),
      status: item.status === "Published" ? "Published" : "Draft",
    });
  }

  // A draft opens as a draft post, whatever status field it carries.
  function editDraft(draft: FeedItem) {
    setEditor({
      id: itemId(draft),
      kind: "post",
      title: displayText(draft.title),
      text: displayText(draft.content),
      status: "Draft",
    });
  }

  function saveEditor() {
    if (!editor) return;
    void runBusy(async () => {
      try {
        // No request changes a notification: saving one only closes the editor.
        if (editor.kind === "post") {
          await updatePost(getToken, editor.id, { title: editor.title, content: editor.text, status: editor.status });
        }
      } catch {
        return; // the editor stays open with its input
      }
      setEditor(null);
      void load();
    });
  }

  return {
    entries: mergeManageList(posts, notifications),
    loading,
    load,
    remove,
    editor,
    setEditor,
    edit,
    editDraft,
    saveEditor,
    closeEditor: () => setEditor(null),
  };
}
