// The "Accounts" panel: one card per active profile, opening that person's page.
import { Star } from "lucide-react";
import { Link } from "react-router";
import type { Profile } from "../../contract";
import { cn } from "../../ui/cn";
import { AvatarView } from "../avatar/AvatarView";

export interface ProfileCardsProps {
  profiles: Profile[];
  loading: boolean;
  /** Whether the avatars' pieces are there (`useAvatarsReady`): the cards wait for their figures, so none shows an empty circle first. */
  figuresReady: boolean;
  recognizedProfileId: string | null;
}

function ProfileCard({ profile, recognized }: { profile: Profile; recognized: boolean }) {
  return (
    <Link
      to={`/profile/${encodeURIComponent(profile.id)}`}
      data-testid={`profile-card-${profile.id}`}
      data-recognized={recognized ? "true" : "false"}
      aria-label={recognized ? `${profile.displayName} Gesicht erkannt` : profile.displayName}
      style={{ borderLeftColor: profile.color ?? "#64748b" }}
      className={cn(
        "flex items-center gap-3 rounded-2xl border border-l-[6px] border-slate-200 bg-white p-3 shadow-sm transition active:scale-[0.98]",
        recognized && "bg-emerald-50 text-emerald-900 shadow-lg ring-4 ring-emerald-400",
      )}
    >
      <span data-testid={`profile-avatar-${profile.id}`} className="size-11 shrink-0">
        <AvatarView value={profile.avatar} uid={`account-${profile.id}`} />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{profile.displayName}</span>
        <span className={cn("block text-sm", recognized ? "text-emerald-700" : "text-slate-500")}>
          {profile.role === "PARENT" ? "Elternteil" : "Kind"}
        </span>
      </span>
      <span className="flex shrink-0 items-center gap-1 rounded-full bg-amber-50 px-2 py-1 text-sm font-semibold text-amber-700">
        <Star aria-hidden="true" className="size-4 fill-amber-400 text-amber-500" />
        {profile.starTotal}
      </span>
    </Link>
  );
}

export function ProfileCards({ profiles, loading, figuresReady, recognizedProfileId }: ProfileCardsProps) {
  const waiting = profiles.length === 0 ? loading : !figuresReady;
  return (
    <section aria-labelledby="home-accounts-title" className="flex flex-col gap-3">
      <h2 id="home-accounts-title" className="flex items-center gap-2 text-lg font-semibold text-slate-700">
        Accounts
        <span className="rounded-full bg-slate-200 px-2 text-sm text-slate-600">{profiles.length}</span>
      </h2>
      {profiles.length === 0 && !loading && <p className="text-slate-500">Noch keine aktiven Profile vorhanden.</p>}
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4 2xl:grid-cols-5">
        {waiting &&
          Array.from({ length: profiles.length || 4 }, (_, index) => (
            <div key={index} data-testid="profile-placeholder" className="h-[4.5rem] animate-pulse rounded-2xl bg-slate-200" />
          ))}
        {!waiting &&
          profiles.map((profile) => <ProfileCard key={profile.id} profile={profile} recognized={profile.id === recognizedProfileId} />)}
      </div>
    </section>
  );
}
