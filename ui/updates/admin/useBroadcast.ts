// The broadcast form and the line under its button: a notification to every student.
import { useState } from "react";
import { createNotification, type TokenGetter } from "../../api";
import type { BroadcastForm } from "./BroadcastCard";
import type { BroadcastResult } from "./broadcastResult";
import type { RunBusy } from "./useBusy";

const EMPTY_BROADCAST: BroadcastForm = { title: "", message: "" };

export function useBroadcast(getToken: TokenGetter, runBusy: RunBusy) {
  const [form, setForm] = useState(EMPTY_BROADCAST);
  const [result, setResult] = useState<BroadcastResult | null>(null);

  function send() {
    const { title, message } = form;
    if (!title.trim() || !message.trim()) return;
    setResult(null);
    void runBusy(async () => {
      try {
        await createNotification(getToken, { title, body: message });
        setResult({ ok: true, text: "Notification sent!" });
        setForm(EMPTY_BROADCAST);
      } catch (failure) {
        setResult({ ok: false, text: failure instanceof Error ? failure.message : "Failed to send" });
      }
    });
  }

  return { form, setForm, result, send };
}
