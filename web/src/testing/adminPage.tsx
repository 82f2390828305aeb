// Component tests of a parent-area page: the page on its route, signed in as
// Anna, with a query client the test can reach to force a refetch.
import { QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { createQueryClient } from "../app/queryClient";
import { useSessionStore } from "../session/sessionStore";

export const FAMILY_USERS = [
  { id: "user-anna", familyId: "fam", displayName: "Anna", role: "PARENT", active: true, permissions: ["admin"] },
  { id: "user-ben", familyId: "fam", displayName: "Ben", role: "CHILD", active: true, permissions: [] },
];

/** Shows where the page navigated to. */
function WhereAmI() {
  const location = useLocation();
  return <output data-testid="where">{location.pathname}</output>;
}

export function renderAdminPage(routes: Array<{ path: string; element: ReactNode }>, path: string, state?: unknown) {
  useSessionStore.getState().setParentSession("token-anna", "user-anna");
  const queryClient = createQueryClient();
  const view = render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[{ pathname: path, state }]}>
        <Routes>
          {routes.map((route) => (
            <Route key={route.path} path={route.path} element={route.element} />
          ))}
          <Route path="*" element={null} />
        </Routes>
        <WhereAmI />
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { ...view, queryClient };
}
