// Records of the backend client: the request and answer that cross the native
// proxy_request command, the request options, and the backend's items and inputs.

export interface ProxyRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | null;
}

export interface ProxyResponse {
  status: number;
  headers: Record<string, string>;
  body: string;
}

export type UnauthorizedHandler = () => unknown;

export interface ApiRequestOptions {
  method?: string;
  // Absent only when missing or undefined: null is sent as "null".
  body?: unknown;
  getToken?: () => Promise<string | null | undefined>;
}

export type TokenGetter = NonNullable<ApiRequestOptions["getToken"]>;

export type PostStatus = "Draft" | "Published";

export interface PostInput {
  title: string;
  content: string;
  status: PostStatus;
}

export interface NotificationInput {
  title: string;
  body: string;
}

// Items as the backend sends them; passed on unchecked.
export interface Post {
  id: string;
  title: string;
  content: string;
  status: PostStatus;
  createdAt: string;
  updatedAt: string;
  publishedAt?: string | null;
}

export interface Notification {
  id: string;
  title: string;
  body: string;
  createdAt: string;
  updatedAt: string;
}
