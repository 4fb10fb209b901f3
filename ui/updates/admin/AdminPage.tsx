// The administration page at "/admin": broadcast, compose, manage and drafts for members whose
// role in the active organisation is "org:admin". Every form and the editor keep their state
// here, above the tabs, so switching tabs loses nothing; one `busy` flag covers the four
// actions that write (send, save, editor save, publish).
import { useAuth } from "@clerk/react";
import { useRef, useState } from "react";
import {
  createNotification,
  createPost,
  deleteNotification,
  deletePost,
  fetchAdminNotifications,
  fetchAdminPosts,
  updatePost,
} from "../../api";
import { Tabs, TabsList, TabsTrigger } from "../../kit";
import { displayText, feedItems, requireList, type FeedItem } from "../feedValues";
import { AccessDenied } from "./AccessDenied";
import { BroadcastCard, type BroadcastForm } from "./BroadcastCard";
import type { BroadcastResult } from "./broadcastResult";
import { ComposeCard, type ComposeForm } from "./ComposeCard";
import { ContentEditor, type EditorState } from "./ContentEditor";
import { DraftsCard } from "./DraftsCard";
import { ManageCard } from "./ManageCard";
import { mergeManageList, type ManageEntry } from "./manageList";
import { useAdminToken } from "./useAdminToken";

type AdminTab = "notifications" | "posts" | "manage" | "drafts";
const TABS: { value: AdminTab; label: string }[] = [
  { value: "notifications", label: "Notifications" },
  { value: "posts", label: "Create Post" },
  { value: "manage", label: "Manage" },
  { value: "drafts", label: "Drafts" },
];

const EMPTY_BROADCAST: BroadcastForm = { title: "", message: "" };
const EMPTY_COMPOSE: ComposeForm = { title: "", content: "", status: "Published" };

// The manage list shows what it can: a failed request or an answer that is no list is empty.
const listOrEmpty = (answer: unknown) => (Array.isArray(answer) ? feedItems(answer) : []);
const emptyOnFailure = () => [];
// Ids go into paths as the backend sent them.
const itemId = (item: FeedItem) => String(item.id);

export function AdminPage() {
  const { orgRole } = useAuth();
  // Exactly this role in this letter case; anyone else is sent nothing and sends nothing.
  return orgRole === "org:admin" ? <AdminConsole /> : <AccessDenied />;
}

function AdminConsole() {
  const getToken = useAdminToken();
  const [tab, setTab] = useState<AdminTab>("notifications");
  const [busy, setBusy] = useState(false);
  const [broadcast, setBroadcast] = useState(EMPTY_BROADCAST);
  const [broadcastResult, setBroadcastResult] = useState<BroadcastResult | null>(null);
  const [compose, setCompose] = useState(EMPTY_COMPOSE);
  const [managePosts, setManagePosts] = useState<FeedItem[]>([]);
  const [manageNotifications, setManageNotifications] = useState<FeedItem[]>([]);
  const [manageLoading, setManageLoading] = useState(false);
  const [editor, setEditor] = useState<EditorState | null>(null);
  const [drafts, setDrafts] = useState<FeedItem[]>([]);
  const [draftsLoading, setDraftsLoading] = useState(false);
  const [draftsError, setDraftsError] = useState<string | null>(null);

  // Overlapping loads of one list are not cancelled: the last to finish sets it.
  async function loadManage() {
    setManageLoading(true);
    const [posts, notifications] = await Promise.all([
      fetchAdminPosts(getToken).catch(emptyOnFailure),
      fetchAdminNotifications(getToken).catch(emptyOnFailure),
    ]);
    setManagePosts(listOrEmpty(posts));
    setManageNotifications(listOrEmpty(notifications));
    setManageLoading(false);
  }

  async function loadDrafts() {
    setDraftsLoading(true);
    setDraftsError(null);
    try {
      setDrafts(feedItems(requireList(await fetchAdminPosts(getToken, "Draft"), "drafts")));
    } catch (failure) {
      // The drafts shown before stay under the error.
      setDraftsError(failure instanceof Error ? failure.message : "Failed to load drafts");
    } finally {
      setDraftsLoading(false);
    }
  }

  // A list loads once per change of tab. The tab row may report one click twice, so the tab
  // already shown is read from a ref that changes at once, not from the next render.
  const shownTab = useRef(tab);
  function showTab(next: AdminTab) {
    if (next === shownTab.current) return;
    shownTab.current = next;
    setTab(next);
    if (next === "manage") void loadManage();
    if (next === "drafts") void loadDrafts();
  }

  async function runBusy(action: () => Promise<void>) {
    setBusy(true);
    try {
      await action();
    } finally {
      setBusy(false);
    }
  }

  function send() {
    const { title, message } = broadcast;
    if (!title.trim() || !message.trim()) return;
    setBroadcastResult(null);
    void runBusy(async () => {
      try {
        await createNotification(getToken, { title, body: message });
        setBroadcastResult({ ok: true, text: "Notification sent!" });
        setBroadcast(EMPTY_BROADCAST);
      } catch (failure) {
        setBroadcastResult({ ok: false, text: failure instanceof Error ? failure.message : "Failed to send" });
      }
    });
  }

  function savePost() {
    const { title, content, status } = compose;
    if (!title.trim() || !content.trim()) return;
    void runBusy(async () => {
      try {
        await createPost(getToken, { title, content, status });
        setCompose(EMPTY_COMPOSE);
      } catch {
        // The form keeps its input; the backend client has logged the failure.
      }
    });
  }

  async function deleteEntry({ kind, item }: ManageEntry) {
    try {
      await (kind === "post" ? deletePost(getToken, itemId(item)) : deleteNotification(getToken, itemId(item)));
    } catch {
      return;
    }
    void loadManage();
  }

  function openEditor({ kind, item }: ManageEntry) {
    setEditor({
      id: itemId(item),
      kind: kind === "post" ? "post" : "notification",
      title: displayText(item.title),
      text: displayText(kind === "post" ? item.content : item.body),
      status: item.status === "Published" ? "Published" : "Draft",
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
      void loadManage();
    });
  }

  function editDraft(draft: FeedItem) {
    setEditor({
      id: itemId(draft),
      kind: "post",
      title: displayText(draft.title),
      text: displayText(draft.content),
      status: "Draft",
    });
    showTab("manage");
  }

  function publishDraft(draft: FeedItem) {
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
      void loadDrafts();
    });
  }

  async function deleteDraft(draft: FeedItem) {
    try {
      await deletePost(getToken, itemId(draft));
    } catch {
      return;
    }
    void loadDrafts();
  }

  return (
    <div className="space-y-6">
      <div>
        <h1 className="text-2xl font-bold tracking-tight">Admin</h1>
        <p className="text-sm text-muted-foreground">Manage content and notifications</p>
      </div>
      <Tabs value={tab} onValueChange={(value) => showTab(TABS.find((entry) => entry.value === value)?.value ?? tab)}>
        <TabsList className="grid w-full grid-cols-4">
          {TABS.map((entry) => (
            <TabsTrigger key={entry.value} value={entry.value}>
              {entry.label}
            </TabsTrigger>
          ))}
        </TabsList>
      </Tabs>
      {tab === "notifications" && (
        <BroadcastCard form={broadcast} onChange={setBroadcast} result={broadcastResult} busy={busy} onSend={send} />
      )}
      {tab === "posts" && <ComposeCard form={compose} onChange={setCompose} busy={busy} onSave={savePost} />}
      {tab === "manage" && (
        <ManageCard
          entries={mergeManageList(managePosts, manageNotifications)}
          loading={manageLoading}
          editor={
            editor && (
              <ContentEditor
                editor={editor}
                onChange={setEditor}
                busy={busy}
                onSave={saveEditor}
                onCancel={() => setEditor(null)}
              />
            )
          }
          onRefresh={() => void loadManage()}
          onEdit={openEditor}
          onDelete={(entry) => void deleteEntry(entry)}
        />
      )}
      {tab === "drafts" && (
        <DraftsCard
          drafts={drafts}
          loading={draftsLoading}
          error={draftsError}
          busy={busy}
          onRefresh={() => void loadDrafts()}
          onEdit={editDraft}
          onPublish={publishDraft}
          onDelete={(draft) => void deleteDraft(draft)}
        />
      )}
    </div>
  );
}
