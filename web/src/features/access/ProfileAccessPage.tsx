// How one family member is identified at the kiosk: their face and, for a
// parent, their passkeys. An enrolment started here is followed while open
// and cancelled when the page is left, so no session lingers in the camera.
import { useEffect, useRef, useState } from "react";
import { useParams } from "react-router";
import { useUsers } from "../../auth/authQueries";
import type { FaceEnrollment } from "../../contract";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Button } from "../../ui/Button";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { ParentBackLink } from "../parent/ParentBackLink";
import { ParentPage } from "../parent/ParentPage";
import { isOpenEnrollment, useFaceActions, useFaceIdentities, useFollowedEnrollment } from "./accessQueries";
import { EnrollmentCard } from "./EnrollmentCard";
import { FaceCard } from "./FaceCard";
import { PasskeysCard } from "./PasskeysCard";

/** Cancels the enrolment that is still open when the page goes away. */
function useCancelOnLeave(enrollment: FaceEnrollment | null) {
  const open = useRef<string | null>(null);
  useEffect(() => {
    open.current = enrollment && isOpenEnrollment(enrollment) ? enrollment.id : null;
  }, [enrollment]);
  useEffect(
    () => () => {
      const id = open.current;
      const token = useSessionStore.getState().sessionToken;
      if (id && token) currentCoreClient().cancelFaceEnrollment(id, token).catch(() => undefined);
    },
    [],
  );
}

export function ProfileAccessPage() {
  const userId = useParams().userId ?? "";
  const token = useSessionStore((state) => state.sessionToken);
  const sessionUserId = useSessionStore((state) => state.sessionUserId);
  const users = useUsers(token);
  const member = users.data?.find((user) => user.id === userId);
  const faces = useFaceIdentities(userId);
  const actions = useFaceActions(userId);
  const [started, setStarted] = useState<FaceEnrollment | null>(null);
  const enrollment = useFollowedEnrollment(started);
  const open = isOpenEnrollment(enrollment);
  useCancelOnLeave(enrollment);

  return (
    <ParentPage>
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div className="flex flex-col gap-2">
          <ParentBackLink to="/parents/people" />
          <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">Identifikation</p>
          <h1 data-testid="profile-access-heading" className="text-3xl font-bold">
            {member?.displayName ?? "Person"}
          </h1>
        </div>
        <Button variant="secondary" data-testid="face-refresh-button" onClick={() => void faces.refetch()}>
          Aktualisieren
        </Button>
      </header>
      {/* Everything here acts on this one member: nothing is offered before the member is known. */}
      <LoadedRecord
        read={users}
        pick={(list) => list.find((user) => user.id === userId)}
        loading="Person wird geladen…"
        failed="Person konnte nicht geladen werden."
        testId="profile-access-person"
      >
        {(person) => (
          <div className="grid grid-cols-1 items-start gap-6 lg:grid-cols-2">
            <div className="flex flex-col gap-6">
              <FaceCard
                faces={faces}
                enrollOpen={open}
                starting={actions.start.isPending}
                removing={actions.remove.isPending}
                savingThreshold={actions.threshold.isPending}
                onEnroll={() => actions.start.mutate(undefined, { onSuccess: setStarted })}
                onRemove={() => actions.remove.mutate()}
                onThreshold={(identityId, value) => actions.threshold.mutate({ identityId, value })}
              />
              {enrollment && open && (
                <EnrollmentCard
                  enrollment={enrollment}
                  cancelling={actions.cancel.isPending}
                  confirming={actions.confirm.isPending}
                  onCancel={() => actions.cancel.mutate(enrollment.id, { onSuccess: () => setStarted(null) })}
                  onConfirm={() => actions.confirm.mutate(enrollment.id, { onSuccess: () => setStarted(null) })}
                />
              )}
            </div>
            {person.role === "PARENT" && <PasskeysCard userId={userId} isSelf={userId === sessionUserId} />}
          </div>
        )}
      </LoadedRecord>
    </ParentPage>
  );
}
