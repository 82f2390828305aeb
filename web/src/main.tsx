import "./zodSetup";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { PAGE_ROUTES } from "./app/AppRoutes";
import { obtainRuntimeConfig } from "./app/obtainRuntimeConfig";
import { createQueryClient } from "./app/queryClient";
import { startRoute } from "./app/startRoute";
import { applyRuntimeConfig, currentBasePath } from "./runtime/runtimeValues";
import "./index.css";

async function start() {
  const root = document.getElementById("root");
  if (!root) throw new Error("missing #root element");
  // Asked once: a core that later moves is followed only through a reload.
  applyRuntimeConfig(await obtainRuntimeConfig());
  const queryClient = createQueryClient();
  await startRoute(PAGE_ROUTES, window.location.pathname, currentBasePath(), queryClient);
  createRoot(root).render(
    <StrictMode>
      <App queryClient={queryClient} />
    </StrictMode>,
  );
}

void start();
