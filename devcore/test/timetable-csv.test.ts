// A timetable's CSV text as the import page sends it for a preview: columns
// by the header's names, times in the forms people write them, and every
// refusal in German with its line.
import { describe, expect, it } from "vitest";

import { useFamilyCore, type Member } from "./support/family.ts";

const family = useFamilyCore();

interface Preview {
  entries: Array<{ weekday: string | null; startTime: string | null; endTime: string | null; subject: string; room: string | null; teacher: string | null }>;
  errors: string[];
}

const ALLOWED = "erlaubt sind weekday, period, start_time, end_time, subject, room, teacher, note";
const lesson = (weekday: string, startTime: string, endTime: string, subject: string, room: string | null = null, teacher: string | null = null) =>
  ({ weekday, startTime, endTime, subject, room, teacher });

describe("the CSV preview", () => {
  it.each<[string, Member, string, string[], Array<ReturnType<typeof lesson>>]>([
    [
      "reads teacher and room by the header's names, whatever their order",
      "anna",
      "weekday,period,start_time,end_time,subject,teacher,room,note\nMONDAY,1,08:00,08:45,Mathe,Frau Müller,A12,\n",
      [],
      [lesson("MONDAY", "08:00", "08:45", "Mathe", "A12", "Frau Müller")],
    ],
    [
      "reads a reordered header in capitals, separated as its first non-empty line",
      "jonas",
      "\n\nSubject;Weekday;End_Time;Start_Time\nMathe, Geometrie;Montag;08:45;08:00\n",
      [],
      [lesson("MONDAY", "08:00", "08:45", "Mathe, Geometrie")],
    ],
    [
      "names each unknown and each missing column",
      "anna",
      "weekday,period,start,end,subject\nMONDAY,1,08:00,08:45,Mathe\n",
      [
        `Zeile 1: unbekannte Spalte „start“ (${ALLOWED})`,
        `Zeile 1: unbekannte Spalte „end“ (${ALLOWED})`,
        "Zeile 1: die Pflichtspalte „start_time“ fehlt in der Kopfzeile",
        "Zeile 1: die Pflichtspalte „end_time“ fehlt in der Kopfzeile",
      ],
      [],
    ],
    [
      "names a missing subject column",
      "anna",
      "weekday,start_time,end_time\nMONDAY,08:00,08:45\n",
      ["Zeile 1: die Pflichtspalte „subject“ fehlt in der Kopfzeile"],
      [],
    ],
    [
      "takes H:MM and HH:MM:SS",
      "anna",
      "weekday,start_time,end_time,subject\nMONDAY,8:00,08:45:00,Mathe\nTUESDAY,9:05,9:50,Deutsch\n",
      [],
      [lesson("MONDAY", "08:00", "08:45", "Mathe"), lesson("TUESDAY", "09:05", "09:50", "Deutsch")],
    ],
    [
      "refuses an impossible time and an end before its start",
      "anna",
      "weekday,start_time,end_time,subject\nMONDAY,25:99,08:45,Mathe\nTUESDAY,09:00,08:45,Deutsch\nWEDNESDAY,08:00,08:60,Kunst\n",
      [
        "Zeile 2: Uhrzeit „25:99“ ist ungültig (erlaubt sind H:MM, HH:MM und HH:MM:SS)",
        "Zeile 3: das Ende 08:45 liegt vor dem Beginn 09:00",
        "Zeile 4: Uhrzeit „08:60“ ist ungültig (erlaubt sind H:MM, HH:MM und HH:MM:SS)",
      ],
      [],
    ],
    [
      "refuses a subject longer than an entry may hold, with its line",
      "anna",
      `weekday,start_time,end_time,subject\nMONDAY,08:00,08:45,Mathe\nTUESDAY,08:00,08:45,${"x".repeat(121)}\n`,
      ["Zeile 3: das Fach ist länger als 120 Zeichen"],
      [lesson("MONDAY", "08:00", "08:45", "Mathe")],
    ],
    [
      "refuses a value in a column the header does not name",
      "anna",
      "weekday,start_time,end_time,subject\nMONDAY,08:00,08:45,Mathe,A12\n",
      ["Zeile 2: mehr Werte als Spalten"],
      [],
    ],
    [
      "refuses a quoted subject of blanks alone, and takes quoted values without their blanks",
      "anna",
      'weekday,start_time,end_time,subject,room\nMONDAY,08:00,08:45,"  ",A12\nTUESDAY,08:00,08:45," Mathe "," A12 "\n',
      ["Zeile 2: das Fach fehlt"],
      [lesson("TUESDAY", "08:00", "08:45", "Mathe", "A12")],
    ],
    [
      "refuses a period no entry can hold, and one that is no whole number",
      "anna",
      "weekday,period,start_time,end_time,subject\nMONDAY,99999999999999999999,08:00,08:45,Mathe\nTUESDAY,1e3,08:00,08:45,Deutsch\n",
      ["Zeile 2: Stunde „99999999999999999999“ ist zu groß", "Zeile 3: Stunde „1e3“ ist keine Zahl ab 1"],
      [],
    ],
    [
      "refuses a lesson that ends as it begins",
      "anna",
      "weekday,start_time,end_time,subject\nMONDAY,08:00,08:00,Mathe\n",
      ["Zeile 2: Beginn und Ende sind beide 08:00"],
      [],
    ],
    [
      "tells a quote left open in German, on the line where it opens",
      "anna",
      'weekday,start_time,end_time,subject\nMONDAY,08:00,08:45,Mathe\n\nTUESDAY,08:00,08:45,"Deutsch\nWEDNESDAY,08:00,08:45,Kunst\n',
      ["Zeile 4: ein Anführungszeichen wird bis zum Ende des Texts nicht geschlossen"],
      [],
    ],
    [
      "tells a quote inside a field in German, with its line",
      "anna",
      'weekday,start_time,end_time,subject\nMONDAY,08:00,08:45,Mathe\nTUESDAY,08:00,08:45,Ma"the"\n',
      ["Zeile 3: ein Anführungszeichen steht mitten in einem Feld (Anführungszeichen schließen ein ganzes Feld ein)"],
      [],
    ],
    [
      "tells text after a closing quote in German, with its line",
      "anna",
      'weekday,start_time,end_time,subject\nMONDAY,08:00,08:45,"Mathe"x\n',
      ["Zeile 2: nach einem schließenden Anführungszeichen folgt kein Trennzeichen"],
      [],
    ],
  ])("%s", async (_case, who, csv, errors, entries) => {
    const reply = await family.as(who, "POST", "/timetables/csv/preview", { csv });
    expect(reply.status).toBe(200);
    const preview = (reply.body as { data: Preview }).data;
    expect(preview.errors).toEqual(errors);
    expect(preview.entries.map(({ weekday, startTime, endTime, subject, room, teacher }) => ({ weekday, startTime, endTime, subject, room, teacher }))).toEqual(entries);
  });

  it("refuses the same text at the import, and keeps the plan as it was", async () => {
    const csv = `weekday,start_time,end_time,subject\nMONDAY,08:00,08:45,${"x".repeat(121)}\n`;
    const before = await family.read<{ versions: unknown[] }>("/timetables/tt-ben");
    const reply = await family.as("anna", "POST", "/timetables/csv/import", { timetableId: "tt-ben", validFrom: "2099-01-01", csv });
    expect(reply).toMatchObject({ status: 400, body: { error: { code: "TIMETABLE_CSV_INVALID", details: ["Zeile 2: das Fach ist länger als 120 Zeichen"] } } });
    expect((await family.read<{ versions: unknown[] }>("/timetables/tt-ben")).versions).toEqual(before.versions);
  });
});
