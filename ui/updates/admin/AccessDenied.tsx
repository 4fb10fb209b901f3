// What the administration page shows to anyone without the administrator role.
import { Lock } from "lucide-react";
import { useNavigate } from "react-router";
import { Button } from "../../kit";

export function AccessDenied() {
  const navigate = useNavigate();
  return (
    <div className="flex flex-col items-center gap-4 py-16 text-center">
      <div className="flex h-14 w-14 items-center justify-center rounded-xl bg-red-100">
        <Lock className="h-7 w-7 text-red-600" aria-hidden="true" />
      </div>
      <h1 className="text-2xl font-extrabold">Access Denied</h1>
      <p className="max-w-sm text-sm text-muted-foreground">You need an admin role to access this area</p>
      <Button variant="outline" onClick={() => navigate("/settings")}>
        Back to Settings
      </Button>
    </div>
  );
}
