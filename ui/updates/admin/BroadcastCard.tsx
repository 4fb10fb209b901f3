// The broadcast form: a notification to every student.
import { Send } from "lucide-react";
import { Button, Card, CardContent, CardHeader, CardTitle, mergeClassNames } from "../../kit";
import { broadcastResultClass, type BroadcastResult } from "./broadcastResult";
import { TitleAndTextFields } from "./TitleAndTextFields";

export interface BroadcastForm {
  title: string;
  message: string;
}

interface BroadcastCardProps {
  form: BroadcastForm;
  onChange: (form: BroadcastForm) => void;
  result: BroadcastResult | null;
  busy: boolean;
  onSend: () => void;
}

export function BroadcastCard({ form, onChange, result, busy, onSend }: BroadcastCardProps) {
  const blank = form.title.trim() === "" || form.message.trim() === "";
  return (
    <Card>
      <CardHeader>
        <CardTitle className="text-lg">Broadcast Notification</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <TitleAndTextFields
          title={form.title}
          text={form.message}
          textLabel="Message"
          titlePlaceholder="Important Update"
          textPlaceholder="Write your push notification..."
          rows={4}
          onTitle={(title) => onChange({ ...form, title })}
          onText={(message) => onChange({ ...form, message })}
        />
        <Button className="w-full" disabled={busy || blank} onClick={onSend}>
          <Send className="mr-2 h-4 w-4" aria-hidden="true" />
          {busy ? "Sending..." : "Send Notification"}
        </Button>
        {result && (
          <p role="status" className={mergeClassNames("text-sm", broadcastResultClass(result))}>
            {result.text}
          </p>
        )}
      </CardContent>
    </Card>
  );
}
