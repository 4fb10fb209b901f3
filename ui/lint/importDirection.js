// Local lint rules for ui/: the import direction between folders and the file-naming style.
import path from "node:path";

const UI_ROOT = path.resolve(import.meta.dirname, "..");
// Folders whose code every folder may use. The configuration module is the one file of app
// that others read.
const SHARED = new Set(["kit", "host"]);
const CONFIG = path.join(UI_ROOT, "app", "config");
// Folders that may reach into anything (entry script, test setup, lint itself).
const FREE = new Set(["", "test", "lint", "public"]);

function folderOf(file) {
  const relative = path.relative(UI_ROOT, file);
  if (relative.startsWith("..")) return null;
  const parts = relative.split(path.sep);
  if (parts.length > 1) return parts[0];
  // A bare top-level name is a folder ("../store"), except the entry files at the root.
  return /^(main|index)(\.[\w.]+)?$/.test(parts[0]) ? "" : parts[0];
}

function isIndex(target, folder) {
  const base = path.join(UI_ROOT, folder);
  return (
    target === base || target === path.join(base, "index") || /^index\.(ts|tsx|js)$/.test(path.relative(base, target))
  );
}

export function importProblem(file, specifier) {
  if (!specifier.startsWith(".")) return null;
  const from = folderOf(file);
  if (from === null || FREE.has(from)) return null;
  const target = path.resolve(path.dirname(file), specifier);
  const to = folderOf(target);
  if (to === null || to === from || FREE.has(to)) return null;
  if (target.replace(/\.(ts|tsx)$/, "") === CONFIG) return null;
  if (SHARED.has(from) && !SHARED.has(to)) return `${from} must not import the feature "${to}"`;
  if (SHARED.has(to)) return null;
  // A feature's testing/ folder is its published seam for other features' tests.
  if (path.relative(path.join(UI_ROOT, to), target).split(path.sep)[0] === "testing") return null;
  if (!isIndex(target, to)) return `import "${to}" through its index.ts, not its internals`;
  return null;
}

const FILE_NAME = /^(?:[a-z][a-zA-Z0-9]*|[A-Z][a-zA-Z0-9]*)(?:\.test)?\.(ts|tsx|js)$/;

function checkSpecifier(context, node) {
  if (!node.source || typeof node.source.value !== "string") return;
  const problem = importProblem(context.filename, node.source.value);
  if (problem) context.report({ node: node.source, message: problem });
}

export default {
  rules: {
    "import-direction": {
      meta: { type: "problem", schema: [] },
      create(context) {
        return {
          ImportDeclaration: (node) => checkSpecifier(context, node),
          ExportNamedDeclaration: (node) => checkSpecifier(context, node),
          ExportAllDeclaration: (node) => checkSpecifier(context, node),
          ImportExpression: (node) => checkSpecifier(context, node),
        };
      },
    },
    "file-name": {
      meta: { type: "suggestion", schema: [] },
      create(context) {
        return {
          Program(node) {
            const name = path.basename(context.filename);
            if (!FILE_NAME.test(name)) {
              context.report({ node, message: `file name "${name}" is neither camelCase nor PascalCase` });
            }
          },
        };
      },
    },
  },
};
