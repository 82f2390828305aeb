// The profile access page's requests: faces, the enrolment it follows, and
// the member's passkeys. Each change refreshes the keys the page shows.
import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { goneCountsAsDone } from "../../api/alreadyGone";
import { queryKeys } from "../../api/queryKeys";
import type { FaceEnrollment } from "../../contract";
import { markLocalChange } from "../../events/localChange";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";

export const ENROLLMENT_POLL_MS = 1000;

const token = () => useSessionStore.getState().sessionToken ?? "";

export function isOpenEnrollment(enrollment: Pick<FaceEnrollment, "status"> | null | undefined): boolean {
  return enrollment?.status === "ACTIVE" || enrollment?.status === "READY";
}

export function useFaceIdentities(userId: string) {
  const sessionToken = useSessionStore((state) => state.sessionToken);
  return useQuery({
    queryKey: queryKeys.faceIdentities(userId),
    queryFn: () => currentCoreClient().listFaceIdentities(userId, sessionToken ?? ""),
    enabled: Boolean(sessionToken),
  });
}

export function usePasskeys(userId: string, enabled: boolean) {
  const sessionToken = useSessionStore((state) => state.sessionToken);
  return useQuery({
    queryKey: queryKeys.passkeys(userId),
    queryFn: () => currentCoreClient().listPasskeys(userId, sessionToken ?? ""),
    enabled: enabled && Boolean(sessionToken),
  });
}

/** Follows an enrolment once a second while its latest known status is open. */
export function useFollowedEnrollment(started: FaceEnrollment | null) {
  const sessionToken = useSessionStore((state) => state.sessionToken);
  const query = useQuery({
    queryKey: queryKeys.faceEnrollment(started?.id ?? ""),
    queryFn: () => currentCoreClient().getFaceEnrollment(started!.id, sessionToken ?? ""),
    enabled: started !== null && Boolean(sessionToken),
    initialData: started ?? undefined,
    // The start's answer is the first thing shown; following begins a second later.
    initialDataUpdatedAt: () => Date.now(),
    staleTime: ENROLLMENT_POLL_MS,
    refetchInterval: (current) => (isOpenEnrollment(current.state.data) ? ENROLLMENT_POLL_MS : false),
    retry: false,
  });
  return started === null ? null : (query.data ?? started);
}

function refreshFaces(queryClient: QueryClient, userId: string) {
  markLocalChange();
  // The person's faces first, then the lists that show them.
  void queryClient.invalidateQueries({ queryKey: queryKeys.faceIdentities(userId) }).then(() =>
    queryClient.invalidateQueries({ queryKey: queryKeys.users() }),
  );
}

export function useFaceActions(userId: string) {
  const queryClient = useQueryClient();
  const start = useGuardedMutation({ mutationFn: () => currentCoreClient().startFaceEnrollment(userId, token()) });
  const confirm = useGuardedMutation({
    mutationFn: (enrollmentId: string) => currentCoreClient().confirmFaceEnrollment(enrollmentId, token()),
    onSuccess: () => refreshFaces(queryClient, userId),
  });
  const cancel = useGuardedMutation({ mutationFn: (enrollmentId: string) => currentCoreClient().cancelFaceEnrollment(enrollmentId, token()) });
  const remove = useGuardedMutation({
    mutationFn: () => goneCountsAsDone(currentCoreClient().removeFaceIdentities(userId, token())),
    onSuccess: () => refreshFaces(queryClient, userId),
  });
  const threshold = useGuardedMutation({
    mutationFn: ({ identityId, value }: { identityId: string; value: number }) =>
      currentCoreClient().updateFaceIdentityThreshold(identityId, value, token()),
    itemKey: ({ identityId }) => identityId,
    onSuccess: () => refreshFaces(queryClient, userId),
  });
  return { start, confirm, cancel, remove, threshold };
}

export function usePasskeyActions(userId: string) {
  const queryClient = useQueryClient();
  const refresh = () => {
    markLocalChange();
    void queryClient.invalidateQueries({ queryKey: queryKeys.passkeys(userId) });
  };
  const rename = useGuardedMutation({
    mutationFn: ({ passkeyId, label }: { passkeyId: string; label: string }) =>
      currentCoreClient().renamePasskey(userId, passkeyId, label, token()),
    itemKey: ({ passkeyId }) => passkeyId,
    onSuccess: refresh,
  });
  const revoke = useGuardedMutation({
    mutationFn: (passkeyId: string) => goneCountsAsDone(currentCoreClient().revokePasskey(userId, passkeyId, token())),
    itemKey: (passkeyId) => passkeyId,
    onSuccess: refresh,
  });
  return { rename, revoke, refresh };
}
