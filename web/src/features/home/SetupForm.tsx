// The first run: the family, its first parent and that parent's PIN.
import { useState, type FormEvent } from "react";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { useFamilySetup } from "./homeQueries";
import { isSetupPin } from "./homeTexts";

function browserZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "Europe/Berlin";
  } catch {
    return "Europe/Berlin";
  }
}

export function SetupForm({ connectivity }: { connectivity: string }) {
  const [familyName, setFamilyName] = useState("Familie");
  const [parentName, setParentName] = useState("Mama");
  const [pin, setPin] = useState("");
  const setup = useFamilySetup();
  const canSave = isSetupPin(pin) && !setup.isPending;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canSave) return;
    setup.mutate({
      familyName,
      parentDisplayName: parentName,
      parentPin: pin,
      timezone: browserZone(),
      locale: navigator.language || "de-DE",
    });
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
          {setup.isError && (
            <p role="alert" className="font-semibold text-red-700">
              {setup.error.message}
            </p>
          )}
        </form>
      </Card>
    </main>
  );
}
