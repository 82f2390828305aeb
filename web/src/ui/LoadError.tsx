// A list or card whose data could not be read says so, with the reason in
// German, instead of looking empty ("Keine …" would tell a failure as nothing there).
import { useShownError } from "./useFailure";

export function LoadError({ lead, error, testId }: { lead: string; error: unknown; testId?: string }) {
  const reason = useShownError(error);
  return (
    <p role="alert" data-testid={testId} className="font-semibold text-red-700">
      {reason ? `${lead} ${reason}` : lead}
    </p>
  );
}
