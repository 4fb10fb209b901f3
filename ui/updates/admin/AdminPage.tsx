// The administration page at "/admin": broadcast, compose, manage and drafts for members whose
// role in the active organisation is "org:admin". Every form, list and the editor keep their
// state here, above the tabs, so switching tabs loses nothing; one `busy` flag covers the four
// actions that write (send, save, editor save, publish).
import { useAuth } from "@clerk/react";
import { useRef, useState } from "react";
import { Tabs, TabsList, TabsTrigger } from "../../kit";
import type { FeedItem } from "../feedValues";
import { AccessDenied } from "./AccessDenied";
import { BroadcastCard } from "./BroadcastCard";
import { ComposeCard } from "./ComposeCard";
import { ContentEditor } from "./ContentEditor";
import { DraftsCard } from "./DraftsCard";
import { ManageCard } from "./ManageCard";
import { useAdminToken } from "./useAdminToken";
import { useBroadcast } from "./useBroadcast";
import { useBusy } from "./useBusy";
import { useCompose } from "./useCompose";
import { useDrafts } from "./useDrafts";
import { useManageList } from "./useManageList";

type AdminTab = "notifications" | "posts" | "manage" | "drafts";
const TABS: { value: AdminTab; label: string }[] = [
  { value: "notifications", label: "Notifications" },
  { value: "posts", label: "Create Post" },
  { value: "manage", label: "Manage" },
  { value: "drafts", label: "Drafts" },
];

export function AdminPage() {
  const { orgRole } = useAuth();
  // Exactly this role in this letter case; anyone else is sent nothing and sends nothing.
  return orgRole === "org:admin" ? <AdminConsole /> : <AccessDenied />;
}

function AdminConsole() {
  const getToken = useAdminToken();
  const [tab, setTab] = useState<AdminTab>("notifications");
  const { busy, runBusy } = useBusy();
  const broadcast = useBroadcast(getToken, runBusy);
  const compose = useCompose(getToken, runBusy);
  const manage = useManageList(getToken, runBusy);
  const drafts = useDrafts(getToken, runBusy);

  // A list loads once per change of tab. The tab row may report one click twice, so the tab
  // already shown is read from a ref that changes at once, not from the next render.
  const shownTab = useRef(tab);
  function showTab(next: AdminTab) {
    if (next === shownTab.current) return;
    shownTab.current = next;
    setTab(next);
    if (next === "manage") void manage.load();
    if (next === "drafts") void drafts.load();
  }

  function editDraft(draft: FeedItem) {
    manage.editDraft(draft);
    showTab("manage");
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
        <BroadcastCard
          form={broadcast.form}
          onChange={broadcast.setForm}
          result={broadcast.result}
          busy={busy}
          onSend={broadcast.send}
        />
      )}
      {tab === "posts" && (
        <ComposeCard form={compose.form} onChange={compose.setForm} busy={busy} onSave={compose.save} />
      )}
      {tab === "manage" && (
        <ManageCard
          entries={manage.entries}
          loading={manage.loading}
          editor={
            manage.editor && (
              <ContentEditor
                editor={manage.editor}
                onChange={manage.setEditor}
                busy={busy}
                onSave={manage.saveEditor}
                onCancel={manage.closeEditor}
              />
            )
          }
          onRefresh={() => void manage.load()}
          onEdit={manage.edit}
          onDelete={(entry) => void manage.remove(entry)}
        />
      )}
      {tab === "drafts" && (
        <DraftsCard
          drafts={drafts.drafts}
          loading={drafts.loading}
          error={drafts.error}
          busy={busy}
          onRefresh={() => void drafts.load()}
          onEdit={editDraft}
          onPublish={drafts.publish}
          onDelete={(draft) => void drafts.remove(draft)}
        />
      )}
    </div>
  );
}
