// Entry of the single-page UI.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <p>Calvorin TERRIX</p>
  </StrictMode>,
);
