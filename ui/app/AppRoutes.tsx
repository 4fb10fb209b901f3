// The route table: the sign-in page alone, every other page inside the route guard and
// the signed-in layout, and any other address replaced by "/".
import { useEffect } from "react";
import { Navigate, Route, Routes, useNavigate } from "react-router";
import { ProtectedRoute, SessionGuard, SignInPage } from "../auth";
import { setClerkNavigate } from "../host/clerk";
import { FlashPage, ListeningPage, StructurePage } from "../practice";
import { ProgressPage, SessionDetailPage } from "../progress";
import { AdminPage, UpdatesPage } from "../updates";
import { HomePage } from "./home/HomePage";
import { ContactPage } from "./info/ContactPage";
import { PrivacyPage } from "./info/PrivacyPage";
import { TermsPage } from "./info/TermsPage";
import { AppLayout } from "./layout/AppLayout";
import { SettingsPage } from "./settings/SettingsPage";

// Hands the router's navigate function to the sign-in SDK, so its navigation (after
// sign-out, for instance) goes through the router instead of loading a page.
function SignInNavigation() {
  const navigate = useNavigate();
  useEffect(() => {
    setClerkNavigate(navigate);
    return () => setClerkNavigate(null);
  }, [navigate]);
  return null;
}

export function AppRoutes() {
  return (
    <>
      <SignInNavigation />
      <SessionGuard />
      <Routes>
        <Route path="/sign-in" element={<SignInPage />} />
        <Route
          element={
            <ProtectedRoute>
              <AppLayout />
            </ProtectedRoute>
          }
        >
          <Route path="/" element={<HomePage />} />
          <Route path="/listening" element={<ListeningPage />} />
          <Route path="/flash" element={<FlashPage />} />
          <Route path="/progress" element={<ProgressPage />} />
          <Route path="/progress/session/:id" element={<SessionDetailPage />} />
          <Route path="/updates" element={<UpdatesPage />} />
          <Route path="/admin" element={<AdminPage />} />
          <Route path="/structure" element={<StructurePage />} />
          <Route path="/settings" element={<SettingsPage />} />
          <Route path="/contact" element={<ContactPage />} />
          <Route path="/terms" element={<TermsPage />} />
          <Route path="/privacy" element={<PrivacyPage />} />
        </Route>
        <Route path="*" element={<Navigate to="/" replace />} />
      </Routes>
    </>
  );
}
