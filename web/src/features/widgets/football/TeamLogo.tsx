import { useState } from "react";
import { httpUrlOrNull } from "../../../lib/httpUrl";
import { currentHttpBase } from "../../../runtime/runtimeValues";
import { teamInitials } from "./footballModel";

export function teamLogoUrl(teamId: number): string | null {
  return httpUrlOrNull(`${currentHttpBase()}/football/logos/team/${encodeURIComponent(String(teamId))}`);
}

/** The club's logo, or a grey badge with its initials when the logo does not load. */
export function TeamLogo({ teamId, name }: { teamId: number; name: string }) {
  const [failed, setFailed] = useState(false);
  const url = teamLogoUrl(teamId);
  if (failed || url === null) {
    return (
      <span
        className="inline-flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-slate-200 text-[9px] font-bold text-slate-600"
        data-testid="football-team-initials"
        aria-hidden="true"
      >
        {teamInitials(name)}
      </span>
    );
  }
  return (
    <img
      src={url}
      alt=""
      width={24}
      height={24}
      loading="lazy"
      className="h-6 w-6 shrink-0 object-contain"
      data-testid="football-team-logo"
      onError={() => setFailed(true)}
    />
  );
}
