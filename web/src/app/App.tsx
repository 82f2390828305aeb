import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { BrowserRouter } from "react-router";
import { AuthProvider } from "../auth/AuthProvider";
import { EventStreamConnector } from "../events/EventStreamConnector";
import { HeartRainOverlay } from "../events/HeartRainOverlay";
import { useHeartRain } from "../events/useHeartRain";
import { AppRoutes } from "./AppRoutes";
import { createQueryClient } from "./queryClient";
import { RouteReporter } from "./RouteReporter";
import { currentBasePath } from "../runtime/runtimeValues";
import { PageFrame } from "../ui/PageFrame";

export function App({ queryClient: given }: { queryClient?: QueryClient }) {
  const [queryClient] = useState(() => given ?? createQueryClient());
  const heartRain = useHeartRain();
  return (
    <QueryClientProvider client={queryClient}>
      <BrowserRouter basename={currentBasePath() || "/"}>
        <PageFrame>
          <AuthProvider>
            <RouteReporter />
            <EventStreamConnector onHeartRain={heartRain.start} />
            <AppRoutes />
            <HeartRainOverlay bursts={heartRain.bursts} />
          </AuthProvider>
        </PageFrame>
      </BrowserRouter>
    </QueryClientProvider>
  );
}
