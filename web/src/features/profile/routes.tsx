import { lazyNamed } from "../../lib/lazyNamed";
import type { AreaRoute } from "../../lib/routeTypes";

const ProfilePage = lazyNamed(() => import("./ProfilePage"), "ProfilePage");

export const profileRoutes: AreaRoute[] = [{ path: "/profile/:id", element: <ProfilePage /> }];
