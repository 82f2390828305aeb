// The request contract shared by every method of the core client: how the
// address, headers and body are built, how a reply is told success from
// failure, and how a success body is checked before a caller sees it.
import type * as z from "zod";
import { DataEnvelope, ListEnvelope, PagedListEnvelope } from "../contract/index.js";
import { decodeApiError, plainStatusError, type TovenaApiError } from "./errors.js";

export type FetchImpl = (input: string, init: RequestInit) => Promise<Response>;

/**
 * Told of every refusal before its caller sees it, with the session token the
 * request carried (null without one). The client itself knows no sessions;
 * the page hands in the rule that ends a lost one, so that no request, inside
 * the query layer or not, can get past it.
 */
export type RefusalListener = (error: TovenaApiError, sentToken: string | null) => void;

export interface CoreClientOptions {
  /** The core's HTTP base including `/api/v1`, without a trailing slash. */
  baseUrl: string;
  fetchImpl?: FetchImpl;
  onRefusal?: RefusalListener;
}

/** A session token as text, or as the session record some callers hold. */
export type SessionTokenInput = string | { sessionToken?: string | null } | null | undefined;

type QueryScalar = string | number | boolean | Date | null | undefined;
/** Query parameters in the order they are sent; arrays repeat their key. */
export type QueryPairs = ReadonlyArray<readonly [string, QueryScalar | readonly QueryScalar[]]>;

/** A path with every inserted value percent-encoded, so no value can add a segment or a query. */
export function path(strings: TemplateStringsArray, ...values: ReadonlyArray<string | number>): string {
  return strings.reduce((result, part, index) => {
    const value = index < values.length ? encodeURIComponent(String(values[index])) : "";
    return result + part + value;
  }, "");
}

function queryText(value: QueryScalar): string | undefined {
  // Absent, empty and false values are left out; true is "true".
  if (value === undefined || value === null || value === "" || value === false) return undefined;
  if (value instanceof Date) return value.toISOString();
  return String(value);
}

export function queryString(pairs: QueryPairs = []): string {
  const params = new URLSearchParams();
  for (const [key, raw] of pairs) {
    for (const value of Array.isArray(raw) ? raw : [raw]) {
      const text = queryText(value as QueryScalar);
      if (text !== undefined) params.append(key, text);
    }
  }
  const encoded = params.toString();
  return encoded === "" ? "" : `?${encoded}`;
}

const SESSION_TOKEN_HEADER = "x-session-token";

export function tokenHeaders(token: string): Record<string, string> {
  return { [SESSION_TOKEN_HEADER]: token };
}

/** The header for an "if any" row: sent only with a non-empty token. */
export function optionalTokenHeaders(token: SessionTokenInput): Record<string, string> {
  const value = typeof token === "string" ? token : token?.sessionToken;
  return value ? tokenHeaders(value) : {};
}

export interface RequestOptions {
  query?: QueryPairs;
  body?: unknown;
  headers?: Record<string, string>;
}

export class CoreHttp {
  readonly baseUrl: string;
  private readonly fetchImpl: FetchImpl;
  private readonly onRefusal: RefusalListener | undefined;

  constructor(options: CoreClientOptions) {
    this.baseUrl = options.baseUrl;
    // Bound through a closure: the web view's fetch refuses to run detached from its window.
    this.fetchImpl = options.fetchImpl ?? ((input, init) => globalThis.fetch(input, init));
    this.onRefusal = options.onRefusal;
  }

  url(pathText: string, query?: QueryPairs): string {
    return this.baseUrl + pathText + queryString(query);
  }

  /** Sends one request of the contract and returns the parsed success body. */
  async send(method: string, pathText: string, options: RequestOptions = {}): Promise<unknown> {
    const init: RequestInit = {
      method,
      headers: { "content-type": "application/json", ...options.headers },
    };
    if (options.body !== undefined) init.body = JSON.stringify(options.body);
    const response = await this.fetchImpl(this.url(pathText, options.query), init);
    const text = await response.text();
    if (!response.ok) {
      const error = decodeApiError(response.status, text);
      this.onRefusal?.(error, options.headers?.[SESSION_TOKEN_HEADER] ?? null);
      throw error;
    }
    // Every success reply must be JSON, an empty 204 included.
    return JSON.parse(text);
  }

  /** A GET outside the contract's error model: a non-2xx status is a plain error. */
  async sendRaw(pathText: string, headers: Record<string, string>, query?: QueryPairs): Promise<Response> {
    const response = await this.fetchImpl(this.url(pathText, query), { method: "GET", headers });
    if (!response.ok) throw plainStatusError(response.status);
    return response;
  }
}

/** Reader of a `DataEnvelope`: hands over the checked `data` member. */
export function dataOf<T extends z.ZodType>(schema: T): (body: unknown) => z.output<T> {
  const envelope = DataEnvelope(schema);
  return (body) => (envelope.parse(body) as { data: z.output<T> }).data;
}

/** Reader of a `ListEnvelope`: hands over the checked array. */
export function listOf<T extends z.ZodType>(schema: T): (body: unknown) => z.output<T>[] {
  const envelope = ListEnvelope(schema);
  return (body) => (envelope.parse(body) as { data: z.output<T>[] }).data;
}

/** Reader of a whole `ListEnvelope`, meta included. */
export function listEnvelopeOf<T extends z.ZodType>(schema: T) {
  const envelope = ListEnvelope(schema);
  return (body: unknown) => envelope.parse(body) as { data: z.output<T>[]; meta: { count: number } };
}

/** Reader of a `PagedListEnvelope`: hands over the whole envelope, cursor included. */
export function pageOf<T extends z.ZodType>(schema: T) {
  const envelope = PagedListEnvelope(schema);
  return (body: unknown) =>
    envelope.parse(body) as { data: z.output<T>[]; meta: { count: number; nextCursor: string | null } };
}

/** Reader of a `DataEnvelope` whose data is an array; any meta beside it is ignored. */
export function arrayOf<T extends z.ZodType>(schema: T): (body: unknown) => z.output<T>[] {
  const envelope = DataEnvelope((schema as z.ZodType).array());
  return (body) => (envelope.parse(body) as { data: z.output<T>[] }).data;
}

export function isObjectValue(value: unknown): value is Record<string, unknown> {
  // Arrays pass: the free-form replies are only told apart from scalars and null.
  return typeof value === "object" && value !== null;
}

/**
 * Reader of a free-form reply that the contract does not describe field by
 * field: only its shape is checked, and `data` is passed through untouched.
 */
export function handChecked<T>(check: (data: unknown) => boolean, message: string): (body: unknown) => T {
  return (body) => {
    const data = isObjectValue(body) ? body.data : undefined;
    if (!check(data)) throw new Error(message);
    return data as T;
  };
}

export function hasTextFields(value: unknown, keys: readonly string[]): value is Record<string, string> {
  return isObjectValue(value) && keys.every((key) => typeof value[key] === "string");
}
