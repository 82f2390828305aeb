import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { obtainRuntimeConfig } from "./app/obtainRuntimeConfig";
import { applyRuntimeConfig } from "./runtime/runtimeValues";
import "./index.css";

async function start() {
  const root = document.getElementById("root");
  if (!root) throw new Error("missing #root element");
  // Asked once: a core that later moves is followed only through a reload.
  applyRuntimeConfig(await obtainRuntimeConfig());
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

void start();
