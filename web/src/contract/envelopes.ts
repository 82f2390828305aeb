// The wrappers around every reply of the core.
import * as z from "zod";
import { integer, JsonValue } from "./primitives.js";

export function DataEnvelope<Record extends z.ZodType>(record: Record) {
  return z.object({ data: record });
}
export type DataEnvelope<T> = { data: T };

const ListMeta = z.object({ count: integer(0) });

export function ListEnvelope<Record extends z.ZodType>(record: Record) {
  return z.object({ data: z.array(record), meta: ListMeta });
}
export type ListEnvelope<T> = { data: T[]; meta: z.infer<typeof ListMeta> };

// A null cursor marks the last page.
const PagedListMeta = z.object({ count: integer(0), nextCursor: z.string().nullable() });

export function PagedListEnvelope<Record extends z.ZodType>(record: Record) {
  return z.object({ data: z.array(record), meta: PagedListMeta });
}
export type PagedListEnvelope<T> = { data: T[]; meta: z.infer<typeof PagedListMeta> };

export const ErrorEnvelope = z.object({
  error: z.object({
    code: z.string(),
    message: z.string(),
    details: JsonValue.optional().nullable(),
  }),
});
export type ErrorEnvelope = z.infer<typeof ErrorEnvelope>;
