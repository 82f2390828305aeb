// Primitive types of the core's API and the building blocks every record
// module uses. Nothing here may touch browser-only objects: the stand-in core
// imports these schemas on Node.
import * as z from "zod";
import { AvatarPreset } from "./enums.js";

/** Number of characters (code points), so that a letter outside the basic plane counts once. */
export function characterCount(value: string): number {
  const surrogatePairs = value.match(/[\uD800-\uDBFF][\uDC00-\uDFFF]/g);
  return value.length - (surrogatePairs?.length ?? 0);
}

interface Length {
  min?: number;
  max?: number;
}

function lengthCheck({ min, max }: Length) {
  return (ctx: z.core.ParsePayload<string>) => {
    if (min === undefined && max === undefined) return;
    const count = characterCount(ctx.value);
    if (min !== undefined && count < min) {
      ctx.issues.push({ code: "too_small", origin: "string", minimum: min, inclusive: true, input: ctx.value });
    }
    if (max !== undefined && count > max) {
      ctx.issues.push({ code: "too_big", origin: "string", maximum: max, inclusive: true, input: ctx.value });
    }
  };
}

/** Text taken as it is, with its length counted in characters. */
export function text(length: Length = {}) {
  return z.string().check(lengthCheck(length));
}

/** Text with surrounding white space removed before its length is checked. */
export function trimmedText(length: Length = {}) {
  return z.string().trim().check(lengthCheck(length));
}

/** A safe integer within inclusive bounds. */
export function integer(min?: number, max?: number) {
  let schema = z.int();
  if (min !== undefined) schema = schema.min(min);
  if (max !== undefined) schema = schema.max(max);
  return schema;
}

/** A JSON number within inclusive bounds. */
export function number(min?: number, max?: number) {
  let schema = z.number();
  if (min !== undefined) schema = schema.min(min);
  if (max !== undefined) schema = schema.max(max);
  return schema;
}

/** A number that may also arrive as text (query parameters), as an integer within bounds. */
export function integerOrText(min: number, max: number) {
  return z
    .union([z.number(), z.string().trim().min(1).transform(Number)])
    .pipe(integer(min, max));
}

/** Any JSON value; the key itself must be present. */
export const JsonValue = z.unknown();
export type JsonValue = z.infer<typeof JsonValue>;

/** A map from text to any JSON value. */
export const JsonMap = z.record(z.string(), JsonValue);
export type JsonMap = z.infer<typeof JsonMap>;

export const Id = text({ min: 1 });
export type Id = z.infer<typeof Id>;

// Seconds are required, leap years are respected, and the offset is Z or ±HH:MM.
export const Timestamp = z.iso.datetime({ offset: true });
export type Timestamp = z.infer<typeof Timestamp>;

export const DateString = z.string().regex(/^\d{4}-\d{2}-\d{2}$/);
export type DateString = z.infer<typeof DateString>;

export const TimeOfDay = z.string().regex(/^(?:[01]\d|2[0-3]):[0-5]\d$/);
export type TimeOfDay = z.infer<typeof TimeOfDay>;

export const LessonTime = z.string().regex(/^\d{2}:\d{2}$/);
export type LessonTime = z.infer<typeof LessonTime>;

export const HexColor = z.string().regex(/^#[0-9a-fA-F]{6}$/);
export type HexColor = z.infer<typeof HexColor>;

export const Pin = z.string().regex(/^\d{4,8}$/);
export type Pin = z.infer<typeof Pin>;

/** An avatar code: 15 characters from 0-9, a-z, A-Z. */
export const AvatarCode = z.string().regex(/^[0-9a-zA-Z]{15}$/);

export const AvatarValue = z.union([AvatarPreset, AvatarCode]);
export type AvatarValue = z.infer<typeof AvatarValue>;

type Undefaulted<T extends z.core.SomeType> =
  T extends z.ZodDefault<infer Inner> ? Inner : T extends z.ZodPrefault<infer Inner> ? Inner : T;

/**
 * The fields of a record, each optional and without its default: the shape of
 * a change record, where an absent key must stay absent instead of resetting
 * the stored value to its default.
 */
export function optionalWithoutDefaults<Shape extends z.ZodRawShape>(
  shape: Shape,
): { [K in keyof Shape]: z.ZodOptional<Undefaulted<Shape[K]>> } {
  const result: Record<string, z.ZodType> = {};
  for (const [key, field] of Object.entries(shape)) {
    const inner = field instanceof z.ZodDefault || field instanceof z.ZodPrefault ? field.unwrap() : field;
    result[key] = (inner as z.ZodType).optional();
  }
  return result as { [K in keyof Shape]: z.ZodOptional<Undefaulted<Shape[K]>> };
}
