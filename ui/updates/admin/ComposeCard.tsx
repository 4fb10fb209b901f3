// The form for a new post, saved as a draft or published at once.
import { FileText, Plus } from "lucide-react";
import type { PostStatus } from "../../api";
import { Button, Card, CardContent, CardHeader, CardTitle } from "../../kit";
import { StatusChoice } from "./StatusChoice";
import { TitleAndTextFields } from "./TitleAndTextFields";

export interface ComposeForm {
  title: string;
  content: string;
  status: PostStatus;
}

interface ComposeCardProps {
  form: ComposeForm;
  onChange: (form: ComposeForm) => void;
  busy: boolean;
  onSave: () => void;
}

const COMPOSE_LABELS = {
  Draft: (
    <>
      <FileText className="mr-2 h-4 w-4" aria-hidden="true" />
      Save as Draft
    </>
  ),
  Published: "Publish",
};

export function ComposeCard({ form, onChange, busy, onSave }: ComposeCardProps) {
  const blank = form.title.trim() === "" || form.content.trim() === "";
  return (
    <Card>
      <CardHeader>
        <CardTitle className="text-lg">Compose New Post</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <TitleAndTextFields
          title={form.title}
          text={form.content}
          textLabel="Content"
          titlePlaceholder="Enter post title"
          textPlaceholder="Draft content..."
          rows={6}
          onTitle={(title) => onChange({ ...form, title })}
          onText={(content) => onChange({ ...form, content })}
        />
        <StatusChoice
          value={form.status}
          onChange={(status) => onChange({ ...form, status })}
          labels={COMPOSE_LABELS}
        />
        <Button className="w-full" disabled={busy || blank} onClick={onSave}>
          <Plus className="mr-2 h-4 w-4" aria-hidden="true" />
          {busy ? "Saving..." : form.status === "Draft" ? "Save Draft" : "Publish Post"}
        </Button>
      </CardContent>
    </Card>
  );
}
