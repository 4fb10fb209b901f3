// The editor over a post or notification of the manage list. Its state lives in the page, so
// it stays open with its input across tab changes until it is saved or cancelled.
import type { PostStatus } from "../../api";
import { Button, Input } from "../../kit";
import { StatusChoice } from "./StatusChoice";
import { TextArea } from "./TextArea";

export interface EditorState {
  id: string;
  kind: "post" | "notification";
  title: string;
  text: string;
  status: PostStatus;
}

interface ContentEditorProps {
  editor: EditorState;
  onChange: (editor: EditorState) => void;
  busy: boolean;
  onSave: () => void;
  onCancel: () => void;
}

const STATUS_LABELS = { Draft: "Draft", Published: "Published" };

export function ContentEditor({ editor, onChange, busy, onSave, onCancel }: ContentEditorProps) {
  const heading = editor.kind === "post" ? "Edit Post" : "Edit Update";
  return (
    <section className="space-y-3 rounded-lg border p-4" aria-label={heading}>
      <h3 className="text-sm font-semibold">{heading}</h3>
      <Input
        placeholder="Title"
        aria-label="Title"
        value={editor.title}
        onChange={(event) => onChange({ ...editor, title: event.target.value })}
      />
      <TextArea
        rows={4}
        aria-label="Text"
        value={editor.text}
        onChange={(event) => onChange({ ...editor, text: event.target.value })}
      />
      {editor.kind === "post" && (
        <StatusChoice
          value={editor.status}
          onChange={(status) => onChange({ ...editor, status })}
          labels={STATUS_LABELS}
        />
      )}
      <div className="flex gap-2">
        <Button size="sm" disabled={busy} onClick={onSave}>
          Save
        </Button>
        <Button size="sm" variant="outline" onClick={onCancel}>
          Cancel
        </Button>
      </div>
    </section>
  );
}
