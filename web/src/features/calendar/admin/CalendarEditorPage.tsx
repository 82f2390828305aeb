import { ArrowLeft } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router";
import type { GoogleImportInput } from "../../../contract";
import { useInFlight } from "../../../lib/inFlight";
import { usePermissions } from "../../../session/permissionStore";
import { useSessionStore } from "../../../session/sessionStore";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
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
  const changing = Boolean(calendarId);
  const navigate = useNavigate();
  const userId = useSessionStore((state) => state.sessionUserId);
  const mayConnectGoogle = usePermissions(userId).hasPermission("calendar.google");
  const calendar = useAdminCalendar(calendarId);
  const users = useUsers().data ?? [];

  const [type, setType] = useState<CalendarType>("LOCAL");
  const [name, setName] = useState("");
  const [color, setColor] = useState(FALLBACK_CALENDAR_COLOR);
  const [isFamilyCalendar, setIsFamilyCalendar] = useState(false);
  const [active, setActive] = useState(true);
  const [access, setAccess] = useState<AccessMap>({});
  const google = useGoogleConnect((entry) => {
    setName(entry.name);
    setColor(entry.color ?? FALLBACK_CALENDAR_COLOR);
  });

  // Filled once per calendar: a refetch (window focus, an event) never wipes what was typed.
  const filledFor = useRef<string | null>(null);
  const loaded = calendar.data;
  useEffect(() => {
    if (!loaded || filledFor.current === loaded.id) return;
    filledFor.current = loaded.id;
    setType(loaded.provider === "GOOGLE" ? "GOOGLE" : "LOCAL");
    setName(loaded.name);
    setColor(loaded.color ?? FALLBACK_CALENDAR_COLOR);
    setIsFamilyCalendar(loaded.isFamilyCalendar);
    setActive(loaded.active);
    setAccess(accessMapOf(loaded.access));
  }, [loaded]);

  const create = useCreateCalendar();
  const update = useUpdateCalendar();
  const importing = useImportGoogleCalendar();
  const refresh = useCalendarRefresh();
  // One save at a time, from the first request to the page it leads to.
  const saving = useInFlight();
  const pending = saving.pending;
  const leave = () => void (changing ? navigate(-1) : navigate("/parent/calendars"));

  const showFields = type === "LOCAL" || changing || Boolean(google.accountId);
  const chosen = google.offered.find((entry) => entry.id === google.chosenId);
  const saveEnabled =
    name.trim() !== "" && (type === "LOCAL" || changing || (Boolean(google.accountId) && Boolean(chosen))) && !pending;

  const save = async () => {
    const granted = accessList(access);
    try {
      if (changing && calendarId) {
        await update.mutateAsync({ calendarId, patch: { name, color, active, isFamilyCalendar, access: granted } });
        await refresh(calendarId);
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
        <h1 className="text-3xl font-bold">{changing ? "Kalender bearbeiten" : "Neuen Kalender einfügen"}</h1>
      </div>
      <Card className="flex flex-col gap-5">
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
              <Button variant="secondary" onClick={leave}>
                Abbrechen
              </Button>
              <Button data-testid="calendar-save-button" disabled={!saveEnabled} onClick={() => void saving.run(save)}>
                Kalender speichern
              </Button>
            </div>
          </>
        )}
      </Card>
    </ParentPage>
  );
}
