import type { User } from "../../contract";
import { AvatarView } from "../avatar/AvatarView";

/** A person's picture in the people list. */
export function PersonAvatar({ user }: { user: Pick<User, "id" | "avatar"> }) {
  return (
    <span data-testid={`person-avatar-${user.id}`} aria-hidden="true" className="block size-16 shrink-0">
      <AvatarView value={user.avatar} uid={`person-${user.id}`} />
    </span>
  );
}
