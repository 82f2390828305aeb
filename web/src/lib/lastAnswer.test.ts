// A polled query's last answer, followed through the library's own states:
// a retry in flight never turns a failure into "no answer" or back.
import { QueryClient, QueryObserver } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { lastAnswer } from "./lastAnswer";

type Step = "fail" | "answer";

/** A query whose every fetch waits for the test to settle it. */
function heldQuery() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const settle: Array<(step: Step) => void> = [];
  const observer = new QueryObserver<string>(client, {
    queryKey: ["health"],
    queryFn: () =>
      new Promise<string>((resolve, reject) => {
        settle.push((step) => (step === "answer" ? resolve("READY") : reject(new Error("TOVENA_API_503"))));
      }),
  });
  const unsubscribe = observer.subscribe(() => undefined);
  const answer = () => lastAnswer(observer.getCurrentResult());
  const kind = () => answer().kind;
  const fetchNext = () => void observer.refetch().catch(() => undefined);
  const finish = async (step: Step) => {
    settle.shift()?.(step);
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { answer, kind, fetchNext, finish, unsubscribe };
}

describe("the last answer of a polled query", () => {
  it.each<[string, Step[], Step | null, string]>([
    ["before any answer", [], null, "none"],
    ["a core that keeps failing, while it is asked again", ["fail"], null, "failure"],
    ["a core that failed twice", ["fail", "fail"], null, "failure"],
    ["a core that answered, while it is asked again", ["answer"], null, "success"],
    ["a core that answered and then failed, while it is asked again", ["answer", "fail"], null, "failure"],
    ["a core that failed and then answered", ["fail", "answer"], null, "success"],
    ["a core that failed, asked again and answering now", ["fail"], "answer", "success"],
  ])("%s", async (_case, earlier, last, expected) => {
    const query = heldQuery();
    for (const step of earlier) {
      await query.finish(step);
      query.fetchNext();
    }
    if (last) await query.finish(last);
    expect(query.kind()).toBe(expected);
    query.unsubscribe();
  });

  it("carries the answer and its time", async () => {
    const query = heldQuery();
    await query.finish("answer");
    expect(query.answer()).toEqual({ kind: "success", data: "READY", at: expect.any(Number) });
    expect(query.answer()).not.toMatchObject({ at: 0 });
    query.unsubscribe();
  });
});
