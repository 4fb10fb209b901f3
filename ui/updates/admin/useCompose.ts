// The new-post form: cleared when the post is saved, kept with its input when saving fails.
import { useState } from "react";
import { createPost, type TokenGetter } from "../../api";
import type { ComposeForm } from "./ComposeCard";
import type { RunBusy } from "./useBusy";

const EMPTY_COMPOSE: ComposeForm = { title: "", content: "", status: "Published" };

export function useCompose(getToken: TokenGetter, runBusy: RunBusy) {
  const [form, setForm] = useState(EMPTY_COMPOSE);

  function save() {
    const { title, content, status } = form;
    if (!title.trim() || !content.trim()) return;
    void runBusy(async () => {
      try {
        await createPost(getToken, { title, content, status });
        setForm(EMPTY_COMPOSE);
      } catch {
        // The form keeps its input; the backend client has logged the failure.
      }
    });
  }

  return { form, setForm, save };
}
