import type { ReactNode } from "react";
import { useSessionStore } from "../../session/sessionStore";
import { ParentBackLink } from "./ParentBackLink";
import { ParentSignInRedirect } from "./ParentSignInRedirect";

export interface ParentPageHeaderProps {
  backTo: string;
  /** The small heading above the title. */
  eyebrow?: string;
  title: string;
  action?: ReactNode;
}

/**
 * The head of an administration page: the way back, the headings, and the
 * page's main action. Without a session token it also sends the user to the
 * sign-in (outside the guard only), beside the page rather than in its place.
 */
export function ParentPageHeader({ backTo, eyebrow, title, action }: ParentPageHeaderProps) {
  const signedOut = useSessionStore((state) => !state.sessionToken);
  return (
    <header className="flex flex-col gap-3">
      {signedOut && <ParentSignInRedirect />}
      <div>
        <ParentBackLink to={backTo} />
      </div>
      <div className="flex flex-wrap items-end justify-between gap-4">
        <div>
          {eyebrow && <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">{eyebrow}</p>}
          <h1 className="text-3xl font-bold text-slate-900">{title}</h1>
        </div>
        {action}
      </div>
    </header>
  );
}
