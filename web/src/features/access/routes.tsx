import { lazyNamed } from "../../lib/lazyNamed";
import type { AreaRoute } from "../../lib/routeTypes";

const ProfileAccessPage = lazyNamed(() => import("./ProfileAccessPage"), "ProfileAccessPage");

export const accessRoutes: AreaRoute[] = [{ path: "/parent/profiles/:userId/access", element: <ProfileAccessPage /> }];
