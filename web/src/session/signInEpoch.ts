// Counts the sign-ins of this page. A failure shown before the latest sign-in
// belongs to the old session ("Die Anmeldung ist abgelaufen" after signing in
// again) and is no longer shown.
import { create } from "zustand";
import { useSessionStore } from "./sessionStore";

export const useSignInEpoch = create<{ epoch: number }>()(() => ({ epoch: 0 }));

useSessionStore.subscribe((state, previous) => {
  if (state.sessionToken && state.sessionToken !== previous.sessionToken) {
    useSignInEpoch.setState((current) => ({ epoch: current.epoch + 1 }));
  }
});
