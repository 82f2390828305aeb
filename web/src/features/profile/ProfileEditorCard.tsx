// The "Profil" card: appearance and PIN of the page's person. The draft is
// the user's: it follows the stored record only until the user changes it,
// so a refetch after an event never overwrites what was chosen.
import { X } from "lucide-react";
import { useState } from "react";
import type { User } from "../../contract";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { useFailure, useShownError } from "../../ui/useFailure";
import { PinSection, PresentationEditor, type AppearanceValue } from "../people";
import { useChangePin, useSavePresentation } from "./profileQueries";

const draftOf = (user: User): AppearanceValue => ({
  avatar: user.avatar,
  color: user.color,
  theme: user.theme,
  backgroundColor: user.backgroundColor,
});

export interface ProfileEditorCardProps {
  user: User;
  mayEditPresentation: boolean;
  mayChangePin: boolean;
  onClose(): void;
}

export function ProfileEditorCard({ user, mayEditPresentation, mayChangePin, onClose }: ProfileEditorCardProps) {
  const [draft, setDraft] = useState(() => ({ userId: user.id, touched: false, values: draftOf(user) }));
  const [pin, setPin] = useState("");
  const [pinMessage, setPinMessage] = useState<string | null>(null);
  const savePresentation = useSavePresentation(user.id);
  const changePin = useChangePin(user.id);
  // The Part's own texts; they go once the PIN is typed again or someone signs in.
  const pinFailure = useFailure(pin);
  const presentationFailed = useShownError(savePresentation.error) !== null;

  // Another person, or a record that changed while the user had not touched the draft.
  const fresh = draftOf(user);
  if (draft.userId !== user.id || (!draft.touched && JSON.stringify(fresh) !== JSON.stringify(draft.values))) {
    setDraft({ userId: user.id, touched: false, values: fresh });
  }

  const pinBusy = changePin.isPending;
  const runPin = (value: string | null) => {
    changePin.mutate(value, {
      onSuccess: () => {
        setPin("");
        setPinMessage(value === null ? "PIN wurde entfernt." : "PIN wurde geändert.");
      },
      onError: (error) => {
        setPinMessage(null);
        pinFailure.fail(error);
      },
    });
  };

  return (
    <Card data-testid="profile-editor-card" className="text-slate-900">
      <div className="mb-4 flex items-center justify-between">
        <h2 className="text-2xl font-bold">Profil</h2>
        <button type="button" aria-label="Profil schließen" onClick={onClose} className="rounded-full p-2 text-slate-500 hover:bg-slate-100">
          <X aria-hidden="true" className="size-6" />
        </button>
      </div>
      <PresentationEditor
        displayName={user.displayName || "Profil"}
        value={draft.values}
        onChange={(values) => setDraft((current) => ({ ...current, touched: true, values }))}
        showPresentation={mayEditPresentation}
        accessCredentials={
          mayChangePin ? (
            <PinSection
              pinConfigured={user.pinConfigured}
              pin={pin}
              onPinChange={(value) => {
                setPin(value);
                setPinMessage(null);
              }}
              onSave={() => runPin(pin)}
              onRemove={() => runPin(null)}
              disabled={pinBusy}
              removeDisabled={user.role === "PARENT"}
              error={pinFailure.text === null ? null : "PIN konnte nicht gespeichert werden."}
              success={pinMessage}
            />
          ) : undefined
        }
      />
      {presentationFailed && <p className="mt-3 font-semibold text-red-700">Darstellung konnte nicht gespeichert werden.</p>}
      {mayEditPresentation && (
        <div className="mt-4 flex justify-end">
          <Button
            data-testid="profile-presentation-save-button"
            disabled={savePresentation.isPending}
            onClick={() => savePresentation.mutate(draft.values, { onSuccess: onClose })}
          >
            Speichern
          </Button>
        </div>
      )}
    </Card>
  );
}
