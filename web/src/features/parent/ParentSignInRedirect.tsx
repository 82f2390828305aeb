import { Navigate, useLocation } from "react-router";
import { useInsideParentGuard } from "./parentGuardContext";
import { signInPathFor } from "./signInRedirect";

/**
 * What an administration page shows without a session token: the parent
 * home's sign-in, returning here. Below the guard it does nothing, since the
 * guard already answers a missing session there and keeps the page's input;
 * a page should therefore never put it in place of a form it wants to keep.
 */
export function ParentSignInRedirect() {
  const inside = useInsideParentGuard();
  const location = useLocation();
  if (inside) return null;
  return <Navigate to={signInPathFor(location)} replace />;
}
