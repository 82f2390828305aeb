import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";

const HomePage = lazyNamed(() => import("./HomePage"), "HomePage");

export const homeRoutes: AreaRoute[] = [{ path: "/", element: <HomePage /> }];
