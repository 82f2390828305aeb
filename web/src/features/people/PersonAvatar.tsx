import type { User } from "../../contract";

/** A person's picture in the people list. */
export function PersonAvatar({ user }: { user: Pick<User, "id" | "displayName" | "color" | "avatar"> }) {
  return (
    <span
      data-testid={`person-avatar-${user.id}`}
      aria-hidden="true"
      style={{ backgroundColor: user.color ?? "#2563eb" }}
      className="flex size-14 shrink-0 items-center justify-center rounded-full text-xl font-bold text-white"
    >
      {user.displayName.slice(0, 1).toUpperCase()}
    </span>
  );
}
