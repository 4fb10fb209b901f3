// Endpoint functions for notifications: the public list and their administration.
import { apiRequest } from "./client";
import type { Notification, NotificationInput, TokenGetter } from "./types";

export function fetchNotifications(limit = 10, offset = 0) {
  return apiRequest<Notification[]>(`/notifications?limit=${limit}&offset=${offset}`);
}

export function fetchAdminNotifications(getToken: TokenGetter) {
  return apiRequest<Notification[]>("/admin/notifications", { getToken });
}

export function createNotification(getToken: TokenGetter, body: NotificationInput) {
  return apiRequest<Notification>("/admin/notifications", { method: "POST", body, getToken });
}

export function deleteNotification(getToken: TokenGetter, id: string) {
  return apiRequest<void>(`/admin/notifications/${id}`, { method: "DELETE", getToken });
}
