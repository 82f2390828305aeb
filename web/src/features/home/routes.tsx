import type { AreaRoute } from "../../lib/routeTypes";
import { lazyNamed } from "../../lib/lazyNamed";
import { startHomeRequests } from "./homeRequests";

const HomePage = lazyNamed(() => import("./HomePage"), "HomePage");

export const homeRoutes: AreaRoute[] = [{ path: "/", element: <HomePage />, startRequests: startHomeRequests }];
