// Runs a table of contract cases: [name, schema, input, passes, expected].
// For a row that passes, expected (when given) is the whole checked value.
// For a row that fails, expected is either one text that some issue
// ("path: message") must contain, or the complete list of issues.
import { expect, it } from "vitest";
import type * as z from "zod";

export type ContractRow = [name: string, schema: z.ZodType, input: unknown, passes: boolean, expected?: unknown];

export function issuesOf(error: z.ZodError): string[] {
  return error.issues.map((issue) => `${issue.path.join(".")}: ${issue.message}`);
}

export function runContractTable(rows: ContractRow[]) {
  it.each(rows)("%s", (_name, schema, input, passes, expected) => {
    const result = schema.safeParse(input);
    if (passes) {
      expect(result.success ? [] : issuesOf(result.error)).toEqual([]);
      if (expected !== undefined) expect(result.data).toEqual(expected);
      return;
    }
    expect(result.success).toBe(false);
    if (result.success || expected === undefined) return;
    const issues = issuesOf(result.error);
    if (Array.isArray(expected)) expect(issues).toEqual(expected);
    else expect(issues).toEqual(expect.arrayContaining([expect.stringContaining(String(expected))]));
  });
}
