// Drafts are the user's. An answer to a tap (a lookup, a save) comes back
// while the user may have gone on typing: it fills only the fields the user
// has left as they were at the tap, and an answer to a question the draft no
// longer asks (its input changed since) fills nothing.

export interface AnswerOptions<Draft> {
  /** The fields the question was asked with: when one of them changed since the tap, the answer is stale. */
  askedWith?: ReadonlyArray<keyof Draft>;
}

export function fillUntouched<Draft extends object>(
  current: Draft,
  atTap: Draft,
  answer: Partial<Draft>,
  { askedWith = [] }: AnswerOptions<Draft> = {},
): Draft {
  if (askedWith.some((key) => !Object.is(current[key], atTap[key]))) return current;
  const next = { ...current };
  for (const key of Object.keys(answer) as Array<keyof Draft>) {
    if (Object.is(current[key], atTap[key])) next[key] = answer[key] as Draft[keyof Draft];
  }
  return next;
}
