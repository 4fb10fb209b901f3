// Renders the frame's pages as the application does (real settings store over an in-memory
// storage, tooltips, router), with a probe page that shows where navigation went.
import { configure, render } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { TooltipProvider } from "../../kit";
import { SettingsProvider } from "../../store";
import { freshStore } from "../../store/testing/store";
import { QuotaStorage } from "../../store/testing/quotaStorage";
import { HomePage } from "../home/HomePage";
import { SettingsPage } from "../settings/SettingsPage";

// Opening the database compiles the SQLite module; on a busy machine that takes seconds.
configure({ asyncUtilTimeout: 15000 });

export function Where() {
  return <p data-testid="where">{useLocation().pathname}</p>;
}

export function renderFrame(path: string, storage: QuotaStorage = freshStore()) {
  const view = render(
    <SettingsProvider>
      <TooltipProvider>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path="/" element={<HomePage />} />
            <Route path="/settings" element={<SettingsPage />} />
            <Route path="*" element={<Where />} />
          </Routes>
        </MemoryRouter>
      </TooltipProvider>
    </SettingsProvider>,
  );
  return { ...view, storage };
}

export { freshStore, QuotaStorage };
