// One message of the core's event stream: a JSON text frame on `/ws`.
import * as z from "zod";
import { Id, JsonValue, text } from "./primitives.js";

export const EventEnvelope = z.object({
  id: Id,
  // Event names such as "task.created".
  name: text({ min: 1, max: 120 }),
  occurredAt: z.string(),
  familyId: Id.nullable(),
  actorUserId: Id.nullable().optional(),
  correlationId: z.string().nullable().optional(),
  payload: JsonValue,
});
export type EventEnvelope = z.infer<typeof EventEnvelope>;
