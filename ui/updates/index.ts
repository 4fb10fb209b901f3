// Updates and administration: the pages the route table mounts.
export { UpdatesPage } from "./UpdatesPage";
export { AdminPage } from "./admin/AdminPage";
