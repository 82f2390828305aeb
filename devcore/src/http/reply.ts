// Reply bodies: the envelopes of the contract, and raw replies for the few
// answers that are not JSON.
export function data<T>(value: T): { data: T } {
  return { data: value };
}

export function list<T>(values: T[]): { data: T[]; meta: { count: number } } {
  return { data: values, meta: { count: values.length } };
}

export function page<T>(values: T[], count: number, nextCursor: string | null) {
  return { data: values, meta: { count, nextCursor } };
}

export class RawReply {
  constructor(
    readonly status: number,
    readonly contentType: string,
    readonly body: string | Buffer,
    readonly headers: Record<string, string> = {},
  ) {}
}
