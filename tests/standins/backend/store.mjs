// In-memory posts and notifications of the backend stand-in. Restarting or resetting
// starts again from a seed.
import { seed } from "./seeds.mjs";

const time = (text) => {
  const t = Date.parse(text ?? "");
  return Number.isNaN(t) ? -Infinity : t;
};
const idNumber = (item) => Number(item.id.split("-")[1]) || 0;
const newestBy = (field) => (a, b) => time(b[field]) - time(a[field]) || idNumber(b) - idNumber(a);

export function createStore(seedName) {
  let data;
  let nextId;
  const store = {
    reset(name = seedName) {
      data = seed(name);
      nextId = Math.max(0, ...data.posts.map(idNumber), ...data.notifications.map(idNumber)) + 1;
    },
    publishedPosts: () => data.posts.filter((p) => p.status === "Published").sort(newestBy("publishedAt")),
    notifications: () => [...data.notifications].sort(newestBy("createdAt")),
    adminPosts: (status) => data.posts.filter((p) => !status || p.status === status).sort(newestBy("createdAt")),
    createPost(input) {
      const now = new Date().toISOString();
      const post = { id: `p-${nextId++}`, ...input, createdAt: now, updatedAt: now };
      if (input.status === "Published") post.publishedAt = now;
      data.posts.push(post);
      return post;
    },
    updatePost(id, input) {
      const post = data.posts.find((p) => p.id === id);
      if (!post) return null;
      const now = new Date().toISOString();
      if (input.status === "Published" && !post.publishedAt) post.publishedAt = now;
      Object.assign(post, input, { updatedAt: now });
      return post;
    },
    createNotification(input) {
      const now = new Date().toISOString();
      const item = { id: `n-${nextId++}`, ...input, createdAt: now, updatedAt: now };
      data.notifications.push(item);
      return item;
    },
    remove(list, id) {
      const items = data[list];
      const at = items.findIndex((item) => item.id === id);
      if (at < 0) return false;
      items.splice(at, 1);
      return true;
    },
  };
  store.reset();
  return store;
}
