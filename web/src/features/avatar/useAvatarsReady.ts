// Whether a screen's avatars can be drawn at once, so that cards appear with
// their figures instead of with an empty circle that fills a moment later.
import { useEffect, useState } from "react";
import { resolveAvatar } from "./avatarCode";
import { avatarPartsNow, loadAvatarParts } from "./avatarParts";

/** A piece that does not arrive holds the cards back no longer than this; its box then stays empty. */
export const AVATAR_WAIT_LIMIT_MS = 1500;

/**
 * True once every one of these avatars' pieces has arrived, failed, or the
 * wait limit has passed; starts loading what is missing.
 */
export function useAvatarsReady(values: ReadonlyArray<string | null | undefined>): boolean {
  const key = JSON.stringify(values);
  const [settledKey, setSettledKey] = useState<string | null>(null);
  const ready = settledKey === key || values.every((value) => avatarPartsNow(resolveAvatar(value)) !== undefined);
  useEffect(() => {
    if (ready) return;
    let live = true;
    const settle = () => {
      if (live) setSettledKey(key);
    };
    const limit = setTimeout(settle, AVATAR_WAIT_LIMIT_MS);
    void Promise.allSettled(values.map((value) => loadAvatarParts(resolveAvatar(value)))).then(settle);
    return () => {
      live = false;
      clearTimeout(limit);
    };
    // The values are read through their key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, ready]);
  return ready;
}
