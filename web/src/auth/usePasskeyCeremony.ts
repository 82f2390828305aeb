// One passkey sign-in at a time. Every start and every cancel advances the
// ceremony counter; a step that finds the counter moved on stops silently,
// so a late answer of a superseded or abandoned ceremony changes nothing.
import { startAuthentication, type PublicKeyCredentialRequestOptionsJSON } from "@simplewebauthn/browser";
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "../api/errorText";
import type { PreferredAuthenticatorType } from "../contract";
import { currentCoreClient } from "../runtime/runtimeValues";
import { useSessionStore } from "../session/sessionStore";

export const PASSKEY_TIMEOUT_MS = 180_000;
export const PASSKEY_SUCCESS_PAUSE_MS = 250;

export type PasskeyStatus = "idle" | "pending" | "success" | "error" | "expired" | "cancelled";

export interface PasskeyState {
  status: PasskeyStatus;
  message: string;
}

const IDLE: PasskeyState = { status: "idle", message: "" };

// A passkey the core does not know is this kiosk's refusal, not a missing record.
const SIGN_IN_TEXTS = { NOT_FOUND: "Dieser Passkey ist hier nicht bekannt." };

function failureMessage(error: unknown): string {
  const fallback = "Passkey-Anmeldung fehlgeschlagen.";
  return error instanceof Error || error instanceof DOMException ? errorText(error, { texts: SIGN_IN_TEXTS, fallback }) : fallback;
}

export interface PasskeyCeremony {
  state: PasskeyState;
  start(preferred?: PreferredAuthenticatorType): void;
  cancel(): void;
}

/** `onSignedIn` runs once the session is stored, after the success pause. */
export function usePasskeyCeremony(onSignedIn: () => void): PasskeyCeremony {
  const [state, setState] = useState<PasskeyState>(IDLE);
  const counter = useRef(0);
  const timeout = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pause = useRef<ReturnType<typeof setTimeout> | null>(null);
  const signedIn = useRef(onSignedIn);
  useEffect(() => {
    signedIn.current = onSignedIn;
  }, [onSignedIn]);

  const clearTimers = useCallback(() => {
    if (timeout.current !== null) clearTimeout(timeout.current);
    if (pause.current !== null) clearTimeout(pause.current);
    timeout.current = null;
    pause.current = null;
  }, []);

  // Leaving the form abandons whatever runs: no late step may store a session.
  useEffect(
    () => () => {
      counter.current += 1;
      clearTimers();
    },
    [clearTimers],
  );

  const start = useCallback(
    (preferred?: PreferredAuthenticatorType) => {
      const ceremony = ++counter.current;
      const current = () => counter.current === ceremony;
      clearTimers();
      setState({
        status: "pending",
        message: preferred === "remoteDevice" ? "Smartphone-Flow im Browser bestätigen." : "Passkey-Fenster bestätigen.",
      });
      timeout.current = setTimeout(() => {
        if (!current()) return;
        counter.current += 1;
        setState({ status: "expired", message: "Passkey-Anmeldung abgelaufen." });
      }, PASSKEY_TIMEOUT_MS);

      void (async () => {
        const client = currentCoreClient();
        const kioskSessionId = useSessionStore.getState().kioskSessionId;
        try {
          const { ceremonyId, options } = await client.beginPasskeyAuthentication({
            kioskSessionId,
            ...(preferred ? { preferredAuthenticatorType: preferred } : {}),
          });
          if (!current()) return;
          const response = await startAuthentication({
            optionsJSON: options as unknown as PublicKeyCredentialRequestOptionsJSON,
          });
          if (!current()) return;
          const result = await client.verifyPasskeyAuthentication({ ceremonyId, kioskSessionId, response });
          if (!current()) return;
          clearTimers();
          setState({ status: "success", message: "Passkey bestätigt." });
          pause.current = setTimeout(() => {
            pause.current = null;
            // Closed or superseded during the pause: the success stays unused.
            if (!current()) return;
            useSessionStore.getState().setParentSession(result.sessionToken, result.userId);
            signedIn.current();
          }, PASSKEY_SUCCESS_PAUSE_MS);
        } catch (error) {
          if (!current()) return;
          clearTimers();
          setState({ status: "error", message: failureMessage(error) });
        }
      })();
    },
    [clearTimers],
  );

  const cancel = useCallback(() => {
    counter.current += 1;
    clearTimers();
    setState({ status: "cancelled", message: "Passkey-Anmeldung abgebrochen." });
  }, [clearTimers]);

  return { state, start, cancel };
}
