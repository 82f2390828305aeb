import { lazyNamed } from "../../lib/lazyNamed";
import type { AreaRoute } from "../../lib/routeTypes";

const ParentHomePage = lazyNamed(() => import("./ParentHomePage"), "ParentHomePage");

export const parentHomeRoutes: AreaRoute[] = [{ path: "/parents", element: <ParentHomePage /> }];
