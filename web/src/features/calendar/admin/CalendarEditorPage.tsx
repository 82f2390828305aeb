import { ArrowLeft } from "lucide-react";
import { useState } from "react";
import { useNavigate, useParams } from "react-router";
import type { Calendar, GoogleImportInput } from "../../../contract";
import { useInFlight } from "../../../lib/inFlight";
import { usePermissions } from "../../../session/permissionStore";
import { useSessionStore } from "../../../session/sessionStore";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { LoadedRecord } from "../../../ui/LoadedRecord";
import { ParentPage } from "../../parent/ParentPage";
import { accessList, accessMapOf, CalendarAccessEditor, type AccessMap } from "./CalendarAccessEditor";
import { FALLBACK_CALENDAR_COLOR } from "./calendarTexts";
import { GoogleConnectPanel } from "./GoogleConnectPanel";
import {
  useAdminCalendar,
  useCalendarRefresh,
  useCreateCalendar,
  useImportGoogleCalendar,
  useUpdateCalendar,
  useUsers,
} from "./useCalendarAdmin";
import { useGoogleConnect } from "./useGoogleConnect";

type CalendarType = "LOCAL" | "GOOGLE";

/** One editor per calendar (or for a new one), so moving between them starts afresh. */
export function CalendarEditorPage() {
  const { calendarId } = useParams();
  return <CalendarEditor key={calendarId ?? "new"} calendarId={calendarId} />;
}

function CalendarEditor({ calendarId }: { calendarId: string | undefined }) {
  const navigate = useNavigate();
  const calendar = useAdminCalendar(calendarId);
  const leave = () => void (calendarId ? navigate(-1) : navigate("/parent/calendars"));
  return (
    <ParentPage wide={false}>
      <div className="flex items-center gap-4">
        <button
          type="button"
          data-testid="parent-back-button"
          onClick={leave}
          className="inline-flex min-h-12 items-center gap-2 rounded-xl px-3 font-semibold text-slate-700 hover:bg-slate-100"
        >
          <ArrowLeft aria-hidden="true" className="size-5" />
          Zurück
        </button>
        <h1 className="text-3xl font-bold">{calendarId ? "Kalender bearbeiten" : "Neuen Kalender einfügen"}</h1>
      </div>
      <Card className="flex flex-col gap-5">
        {calendarId ? (
          <LoadedRecord read={calendar} loading="Kalender wird geladen…" failed="Kalender konnte nicht geladen werden.">
            {(loaded) => <CalendarForm calendar={loaded} onLeave={leave} />}
          </LoadedRecord>
        ) : (
          <CalendarForm calendar={null} onLeave={leave} />
        )}
      </Card>
    </ParentPage>
  );
}

/**
 * The fields of a calendar being changed (filled from it once: a refetch never
 * wipes what was typed) or of a new one.
 */
function CalendarForm({ calendar, onLeave }: { calendar: Calendar | null; onLeave(): void }) {
  const changing = calendar !== null;
  const navigate = useNavigate();
  const userId = useSessionStore((state) => state.sessionUserId);
  const mayConnectGoogle = usePermissions(userId).hasPermission("calendar.google");
  const users = useUsers().data ?? [];

  const [type, setType] = useState<CalendarType>(calendar?.provider === "GOOGLE" ? "GOOGLE" : "LOCAL");
  const [name, setName] = useState(calendar?.name ?? "");
  const [color, setColor] = useState(calendar?.color ?? FALLBACK_CALENDAR_COLOR);
  const [isFamilyCalendar, setIsFamilyCalendar] = useState(calendar?.isFamilyCalendar ?? false);
  const [active, setActive] = useState(calendar?.active ?? true);
  const [access, setAccess] = useState<AccessMap>(() => (calendar ? accessMapOf(calendar.access) : {}));
  const google = useGoogleConnect((entry) => {
    setName(entry.name);
    setColor(entry.color ?? FALLBACK_CALENDAR_COLOR);
  });

  const create = useCreateCalendar();
  const update = useUpdateCalendar();
  const importing = useImportGoogleCalendar();
  const refresh = useCalendarRefresh();
  // One save at a time, from the first request to the page it leads to.
  const saving = useInFlight();
  const pending = saving.pending;

  const showFields = type === "LOCAL" || changing || Boolean(google.accountId);
  const chosen = google.offered.find((entry) => entry.id === google.chosenId);
  const saveEnabled =
    name.trim() !== "" && (type === "LOCAL" || changing || (Boolean(google.accountId) && Boolean(chosen))) && !pending;

  const save = async () => {
    const granted = accessList(access);
    try {
      if (calendar) {
        await update.mutateAsync({ calendarId: calendar.id, patch: { name, color, active, isFamilyCalendar, access: granted } });
        await refresh(calendar.id);
        void navigate(-1);
        return;
      }
      if (type === "GOOGLE") {
        if (!chosen || !google.accountId) throw new Error("GOOGLE_CALENDAR_REQUIRED");
        const input: GoogleImportInput = {
          provider: "GOOGLE",
          calendars: [
            {
              name,
              color,
              provider: "GOOGLE",
              externalId: chosen.id,
              calendarAccountId: google.accountId,
              readOnly: chosen.readOnly,
              selected: true,
              active,
              isFamilyCalendar,
              access: granted,
            },
          ],
        };
        const [created] = await importing.mutateAsync(input);
        await refresh(created?.id);
      } else {
        const created = await create.mutateAsync({
          name,
          color,
          provider: "LOCAL",
          externalId: null,
          calendarAccountId: null,
          readOnly: false,
          selected: true,
          active,
          isFamilyCalendar,
          access: granted,
        });
        await refresh(created.id);
      }
      void navigate("/parent/calendars");
    } catch {
      // The page stays as it is; a failed import before the account is connected shows the flow's error.
      if (type === "GOOGLE" && !google.accountId) google.markImportFailed();
    }
  };

  return (
    <>
      {!changing && mayConnectGoogle && (
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-1 text-sm font-semibold text-slate-700">Kalendertyp</legend>
          {(
            [
              ["LOCAL", "Lokaler Kalender"],
              ["GOOGLE", "Google Kalender"],
            ] as const
          ).map(([value, label]) => (
            <label key={value} className="flex items-center gap-2 font-semibold">
              <input type="radio" name="calendar-type" data-testid={`calendar-type-${value.toLowerCase()}`} checked={type === value} onChange={() => setType(value)} />
              {label}
            </label>
          ))}
        </fieldset>
      )}
      {!changing && type === "GOOGLE" && <GoogleConnectPanel flow={google} />}
      {showFields && (
        <>
          <label className="flex flex-col gap-1">
            <span className="text-sm font-semibold text-slate-700">Kalendername</span>
            <input
              required
              data-testid="calendar-name-input"
              className="rounded-xl border border-slate-300 bg-white px-3 py-2"
              value={name}
              onChange={(change) => setName(change.target.value)}
            />
          </label>
          <label className="flex items-center gap-3">
            <span className="text-sm font-semibold text-slate-700">Farbe</span>
            <input type="color" aria-label="Kalenderfarbe" value={color} onChange={(change) => setColor(change.target.value)} />
          </label>
          <label className="flex items-center gap-2 font-semibold">
            <input type="checkbox" checked={isFamilyCalendar} onChange={(change) => setIsFamilyCalendar(change.target.checked)} />
            Zeige im Homescreen
          </label>
          <label className="flex items-center gap-2 font-semibold">
            <input type="checkbox" checked={active} onChange={(change) => setActive(change.target.checked)} />
            Aktiv
          </label>
          <CalendarAccessEditor users={users} value={access} onChange={setAccess} />
          <div className="flex justify-end gap-3">
            <Button variant="secondary" onClick={onLeave}>
              Abbrechen
            </Button>
            <Button data-testid="calendar-save-button" disabled={!saveEnabled} onClick={() => void saving.run(save)}>
              Kalender speichern
            </Button>
          </div>
        </>
      )}
    </>
  );
}
