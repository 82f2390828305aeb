// The first run: the family, its first parent and that parent's PIN.
import { useState, type FormEvent } from "react";
import { inputProblem } from "../../api/errorText";
import { FamilySetupInput } from "../../contract";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { FormError } from "../../ui/FormError";
import { useFailure } from "../../ui/useFailure";
import { useFamilySetup } from "./homeQueries";
import { isSetupPin } from "./homeTexts";

function browserZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "Europe/Berlin";
  } catch {
    return "Europe/Berlin";
  }
}

const SETUP_FIELDS = { parentDisplayName: "Elternprofil", parentPin: "Eltern-PIN" };

export interface SetupFormProps {
  connectivity: string;
}

export function SetupForm({ connectivity }: SetupFormProps) {
  const [familyName, setFamilyName] = useState("Familie");
  const [parentName, setParentName] = useState("Mama");
  const [pin, setPin] = useState("");
  const setup = useFamilySetup();
  const canSave = isSetupPin(pin) && !setup.isPending;
  // A failure is about what was typed: it goes once any field changes.
  const failure = useFailure(`${familyName}\n${parentName}\n${pin}`, { fields: SETUP_FIELDS });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canSave) return;
    const input = {
      familyName,
      parentDisplayName: parentName,
      parentPin: pin,
      timezone: browserZone(),
      locale: navigator.language || "de-DE",
    };
    const problem = inputProblem(FamilySetupInput, input, { fields: SETUP_FIELDS });
    if (problem) {
      failure.fail(problem);
      return;
    }
    setup.mutate(input, { onError: failure.fail });
  };

  const field = "rounded-xl border border-slate-300 px-4 py-3 text-lg font-normal";
  return (
    <main className="flex min-h-full items-start justify-center p-6 sm:items-center">
      <Card className="w-full max-w-lg">
        <form onSubmit={submit} className="flex flex-col gap-4">
          <div>
            <h1 className="text-3xl font-bold">Tovena einrichten</h1>
            <p className="text-slate-500">{connectivity}</p>
          </div>
          <label className="flex flex-col gap-1 font-semibold">
            Familienname
            <input data-testid="setup-family-name-input" value={familyName} onChange={(e) => setFamilyName(e.target.value)} className={field} />
          </label>
          <label className="flex flex-col gap-1 font-semibold">
            Elternprofil
            <input data-testid="setup-parent-name-input" value={parentName} onChange={(e) => setParentName(e.target.value)} className={field} />
          </label>
          <label className="flex flex-col gap-1 font-semibold">
            Eltern-PIN
            <input
              data-testid="setup-parent-pin-input"
              type="password"
              inputMode="numeric"
              autoComplete="off"
              value={pin}
              onChange={(e) => setPin(e.target.value)}
              className={field}
            />
          </label>
          <Button type="submit" data-testid="setup-save-button" disabled={!canSave}>
            Family speichern
          </Button>
          <FormError message={failure.text} testId="setup-error" />
        </form>
      </Card>
    </main>
  );
}
