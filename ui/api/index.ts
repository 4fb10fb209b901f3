// The backend client: apiRequest, ApiError, the unauthorised handler slot and one
// function per backend endpoint.
export { ApiError, apiRequest, getBackendUrl, setUnauthorizedHandler } from "./client";
export { createPost, deletePost, fetchAdminPosts, fetchPosts, updatePost } from "./posts";
export { createNotification, deleteNotification, fetchAdminNotifications, fetchNotifications } from "./notifications";
export type {
  ApiRequestOptions,
  Notification,
  NotificationInput,
  Post,
  PostInput,
  PostStatus,
  ProxyRequest,
  ProxyResponse,
  TokenGetter,
  UnauthorizedHandler,
} from "./types";
