// Each user's permission keys as the core reports them on their dashboard,
// cached for the life of the page. "admin" stands for every key and is the
// only key with that power: "admin.sync" implies nothing beyond itself.
import { useEffect } from "react";
import { create } from "zustand";
import type { PermissionKey } from "../contract";
import { currentCoreClient } from "../runtime/runtimeValues";
import { useSessionStore } from "./sessionStore";

type PermissionList = readonly PermissionKey[];

export function listHasPermission(list: PermissionList, key: PermissionKey): boolean {
  return list.includes("admin") || list.includes(key);
}

export function listHasAnyPermission(list: PermissionList, keys: readonly PermissionKey[]): boolean {
  return list.includes("admin") || keys.some((key) => list.includes(key));
}

export function listHasAllPermissions(list: PermissionList, keys: readonly PermissionKey[]): boolean {
  return list.includes("admin") || keys.every((key) => list.includes(key));
}

interface PermissionState {
  permissions: Readonly<Record<string, PermissionList>>;
  fetchUserPermissions(userId: string): Promise<void>;
  /** Takes a user's rights as the core just answered them (after a change of that user). */
  rememberUserPermissions(userId: string, permissions: PermissionList): void;
  hasPermission(userId: string, key: PermissionKey): boolean;
  hasAnyPermission(userId: string, keys: readonly PermissionKey[]): boolean;
  hasAllPermissions(userId: string, keys: readonly PermissionKey[]): boolean;
  clearPermissions(): void;
}

const NONE: PermissionList = [];

export const usePermissionStore = create<PermissionState>()((set, get) => {
  const listOf = (userId: string) => get().permissions[userId] ?? NONE;
  const store = (userId: string, list: PermissionList) =>
    set((state) => ({ permissions: { ...state.permissions, [userId]: list } }));
  return {
    permissions: {},
    async fetchUserPermissions(userId) {
      try {
        const token = useSessionStore.getState().sessionToken;
        const dashboard = await currentCoreClient().personalDashboard(userId, token);
        store(userId, dashboard.user.permissions);
      } catch (error) {
        // No rights until the cache is cleared; the page shows its refusal.
        console.error("Failed to fetch user permissions:", error);
        store(userId, NONE);
      }
    },
    rememberUserPermissions: (userId, permissions) => store(userId, permissions),
    hasPermission: (userId, key) => listHasPermission(listOf(userId), key),
    hasAnyPermission: (userId, keys) => listHasAnyPermission(listOf(userId), keys),
    hasAllPermissions: (userId, keys) => listHasAllPermissions(listOf(userId), keys),
    clearPermissions: () => set({ permissions: {} }),
  };
});

/** A user's permission keys, asked for first when not yet known (none after a failed request). */
export async function userPermissions(userId: string): Promise<PermissionList> {
  if (!usePermissionStore.getState().permissions[userId]) await usePermissionStore.getState().fetchUserPermissions(userId);
  return usePermissionStore.getState().permissions[userId] ?? NONE;
}

export interface UserPermissions {
  isLoading: boolean;
  hasPermission(key: PermissionKey): boolean;
  hasAnyPermission(keys: readonly PermissionKey[]): boolean;
  hasAllPermissions(keys: readonly PermissionKey[]): boolean;
}

/** The permissions of one user for a page; fetched when not yet cached. */
export function usePermissions(userId: string | null | undefined): UserPermissions {
  const list = usePermissionStore((state) => (userId ? state.permissions[userId] : undefined));
  const fetchUserPermissions = usePermissionStore((state) => state.fetchUserPermissions);
  const missing = Boolean(userId) && list === undefined;
  useEffect(() => {
    if (userId && missing) void fetchUserPermissions(userId);
  }, [userId, missing, fetchUserPermissions]);
  const known = userId ? (list ?? NONE) : NONE;
  const withUser = <T,>(test: (value: T) => boolean) => (value: T) => Boolean(userId) && test(value);
  return {
    isLoading: missing,
    hasPermission: withUser((key: PermissionKey) => listHasPermission(known, key)),
    hasAnyPermission: withUser((keys: readonly PermissionKey[]) => listHasAnyPermission(known, keys)),
    hasAllPermissions: withUser((keys: readonly PermissionKey[]) => listHasAllPermissions(known, keys)),
  };
}
