// The person the camera recognised, while the recognition lasts. Each new
// recognition replaces the timer of the one before, so an older timer never
// ends a newer highlight early.
import { useEffect, useState } from "react";
import { useSessionStore } from "../../session/sessionStore";

export function useRecognizedProfile(): string | null {
  const profileId = useSessionStore((state) => state.recognizedProfileId);
  const expiresAt = useSessionStore((state) => state.recognizedProfileExpiresAt);
  const [mountedAt] = useState(() => Date.now());
  const [endedAt, setEndedAt] = useState<number | null>(null);

  useEffect(() => {
    if (!profileId || expiresAt === null) return;
    const timer = setTimeout(() => {
      const state = useSessionStore.getState();
      // Only the recognition this timer was set for is cleared.
      if (state.recognizedProfileId === profileId && state.recognizedProfileExpiresAt === expiresAt) {
        state.setRecognizedProfile(null, null);
      }
      setEndedAt(expiresAt);
    }, Math.max(0, expiresAt - Date.now()));
    return () => clearTimeout(timer);
  }, [profileId, expiresAt]);

  // A recognition that had expired before the page came up highlights nothing.
  return profileId && expiresAt !== null && expiresAt > mountedAt && endedAt !== expiresAt ? profileId : null;
}
