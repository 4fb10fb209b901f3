// Progress and review: the pages the route table mounts.
export { ProgressPage } from "./ProgressPage";
export { SessionDetailPage } from "./SessionDetailPage";
