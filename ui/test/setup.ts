// Test setup shared by every UI test: DOM matchers and the browser parts jsdom lacks.
import "@testing-library/jest-dom/vitest";
