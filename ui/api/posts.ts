// Endpoint functions for posts: the public list and the administration of posts.
import { apiRequest } from "./client";
import type { Post, PostInput, PostStatus, TokenGetter } from "./types";

export function fetchPosts(limit = 10, offset = 0) {
  return apiRequest<Post[]>(`/posts?limit=${limit}&offset=${offset}`);
}

export function fetchAdminPosts(getToken: TokenGetter, status?: PostStatus) {
  const query = status ? `?status=${encodeURIComponent(status)}` : "";
  return apiRequest<Post[]>(`/admin/posts${query}`, { getToken });
}

export function createPost(getToken: TokenGetter, body: PostInput) {
  return apiRequest<Post>("/admin/posts", { method: "POST", body, getToken });
}

export function updatePost(getToken: TokenGetter, id: string, body: PostInput) {
  return apiRequest<Post>(`/admin/posts/${id}`, { method: "PATCH", body, getToken });
}

export function deletePost(getToken: TokenGetter, id: string) {
  return apiRequest<void>(`/admin/posts/${id}`, { method: "DELETE", getToken });
}
