// The updates page at "/updates": the centre's notifications and posts.
export function UpdatesPage() {
  return <h1 className="text-2xl font-bold tracking-tight">Updates &amp; Social</h1>;
}
