// The administration page at "/admin" for organisation administrators.
export function AdminPage() {
  return <h1 className="text-2xl font-bold tracking-tight">Admin</h1>;
}
