// School timetables: versions, entries, suspensions and the CSV import.
import * as z from "zod";
import { SchoolWeekday, TimetableEntryType, TimetableStatus, TimetableSuspensionSource } from "./enums.js";
import {
  DateString,
  Id,
  integer,
  LessonTime,
  optionalWithoutDefaults,
  text,
  trimmedText,
} from "./primitives.js";

export const Timetable = z.object({
  id: Id,
  familyId: Id,
  personId: Id,
  name: text({ min: 1 }),
  active: z.boolean(),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Timetable = z.infer<typeof Timetable>;

// A null validTo leaves the version open-ended.
export const TimetableVersion = z.object({
  id: Id,
  timetableId: Id,
  validFrom: DateString,
  validTo: DateString.nullable(),
  copiedFromVersionId: Id.nullable(),
  createdBy: Id,
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type TimetableVersion = z.infer<typeof TimetableVersion>;

export const TimetableEntry = z.object({
  id: Id,
  timetableVersionId: Id,
  entryType: TimetableEntryType,
  weekday: SchoolWeekday.nullable(),
  periodNumber: integer(1).nullable(),
  startTime: LessonTime.nullable(),
  endTime: LessonTime.nullable(),
  subject: text({ min: 1 }),
  room: z.string().nullable(),
  teacher: z.string().nullable(),
  note: z.string().nullable(),
  position: integer(0),
});
export type TimetableEntry = z.infer<typeof TimetableEntry>;

const entryInputShape = {
  entryType: TimetableEntryType.default("LESSON"),
  weekday: SchoolWeekday.nullable().optional(),
  periodNumber: integer(1).nullable().optional(),
  startTime: LessonTime.nullable().optional(),
  endTime: LessonTime.nullable().optional(),
  subject: trimmedText({ min: 1, max: 120 }).default("Pause"),
  room: trimmedText({ max: 80 }).nullable().optional(),
  teacher: trimmedText({ max: 120 }).nullable().optional(),
  note: trimmedText({ max: 500 }).nullable().optional(),
  position: integer(0).optional(),
};

type LessonFields = {
  entryType: TimetableEntryType;
  weekday?: unknown;
  startTime?: unknown;
  endTime?: unknown;
};

// A lesson needs its day and times; each missing one is reported on its own field.
function lessonRule(ctx: z.core.ParsePayload<LessonFields>) {
  if (ctx.value.entryType !== "LESSON") return;
  for (const field of ["weekday", "startTime", "endTime"] as const) {
    if (ctx.value[field] === undefined || ctx.value[field] === null) {
      ctx.issues.push({
        code: "custom",
        path: [field],
        message: `${field} required for lessons`,
        input: ctx.value,
      });
    }
  }
}

export const TimetableEntryInput = z.object(entryInputShape).check(lessonRule);
export type TimetableEntryInput = z.input<typeof TimetableEntryInput>;

// Without defaults: a change of one field must not reset the subject or the kind.
export const TimetableEntryPatch = z.object(optionalWithoutDefaults(entryInputShape));
export type TimetableEntryPatch = z.input<typeof TimetableEntryPatch>;

export const TimetableSuspension = z.object({
  id: Id,
  timetableId: Id,
  from: DateString,
  to: DateString,
  reason: text({ min: 1 }),
  source: TimetableSuspensionSource,
});
export type TimetableSuspension = z.infer<typeof TimetableSuspension>;

export const TimetableSuspensionInput = z.object({
  from: DateString,
  to: DateString,
  reason: trimmedText({ min: 1, max: 160 }),
});
export type TimetableSuspensionInput = z.input<typeof TimetableSuspensionInput>;

// A row of one person's timetable list.
export const TimetableSummary = z.object({
  timetable: Timetable,
  personName: z.string(),
  status: TimetableStatus,
  currentVersion: TimetableVersion.nullable(),
  nextVersion: TimetableVersion.nullable(),
});
export type TimetableSummary = z.infer<typeof TimetableSummary>;

export const TimetableDetail = z.object({
  timetable: Timetable,
  versions: z.array(TimetableVersion),
  entries: z.array(TimetableEntry),
  suspensions: z.array(TimetableSuspension),
});
export type TimetableDetail = z.infer<typeof TimetableDetail>;

// What is in force for a person on a date.
export const EffectiveTimetable = z.object({
  date: DateString,
  timetable: Timetable.nullable(),
  version: TimetableVersion.nullable(),
  entries: z.array(TimetableEntry),
  active: z.boolean(),
  inactiveReason: TimetableStatus.nullable(),
});
export type EffectiveTimetable = z.infer<typeof EffectiveTimetable>;

const TimetableName = trimmedText({ min: 1, max: 160 });

export const TimetableInput = z.object({ personId: Id, name: TimetableName, validFrom: DateString });
export type TimetableInput = z.input<typeof TimetableInput>;

export const TimetablePatch = z.object({ name: TimetableName.optional(), active: z.boolean().optional() });
export type TimetablePatch = z.input<typeof TimetablePatch>;

export const TimetableVersionInput = z.object({ validFrom: DateString });
export type TimetableVersionInput = z.input<typeof TimetableVersionInput>;

// `validFrom` moves a version that has not begun; a core that answers with its old start has not moved it.
export const TimetableVersionPatch = z.object({ validTo: DateString.nullable().optional(), validFrom: DateString.optional() });
export type TimetableVersionPatch = z.input<typeof TimetableVersionPatch>;

export const TimetableVersionCopyInput = z.object({ sourceVersionId: Id, validFrom: DateString });
export type TimetableVersionCopyInput = z.input<typeof TimetableVersionCopyInput>;

export const TimetableCsvPreview = z.object({
  entries: z.array(
    z
      .object({
        ...entryInputShape,
        periodNumber: integer(1).nullable(),
        position: integer(0),
      })
      .check(lessonRule),
  ),
  summary: z.object({ entryCount: integer(0), dayCount: integer(0), subjectCount: integer(0) }),
  warnings: z.array(z.string()),
  errors: z.array(z.string()),
});
export type TimetableCsvPreview = z.infer<typeof TimetableCsvPreview>;

// Values already used in the family's timetables, offered as completions.
export const TimetableSuggestions = z.object({
  subjects: z.array(z.string()),
  rooms: z.array(z.string()),
  teachers: z.array(z.string()),
});
export type TimetableSuggestions = z.infer<typeof TimetableSuggestions>;

export const TimetableCsvImportInput = z.object({
  timetableId: Id.optional(),
  personId: Id.optional(),
  name: TimetableName.optional(),
  validFrom: DateString,
  csv: text({ min: 1 }),
});
export type TimetableCsvImportInput = z.input<typeof TimetableCsvImportInput>;
