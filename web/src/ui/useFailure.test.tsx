// @vitest-environment jsdom
// A failure on screen is the German sentence of the error module, and it goes
// when the user signs in again or, in a form, when the draft changes.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { TovenaApiError } from "../api/errors";
import { createQueryClient } from "../app/queryClient";
import { useSessionStore } from "../session/sessionStore";
import { useFailure, useShownError } from "./useFailure";

// A new one each time: a failure is told apart from another by its identity.
const ended = () => new TovenaApiError("The session has ended", 401, "UNAUTHORIZED");
const ENDED_TEXT = "Die Anmeldung ist abgelaufen. Bitte erneut anmelden.";

afterEach(() => {
  cleanup();
  act(() => useSessionStore.getState().setSession(null, null, null));
});

function QueryError({ error }: { error: unknown }) {
  return <p data-testid="shown">{useShownError(error) ?? "-"}</p>;
}

function Form() {
  const [title, setTitle] = useState("");
  const failure = useFailure(title);
  return (
    <>
      <input data-testid="title" value={title} onChange={(event) => setTitle(event.target.value)} />
      <button type="button" onClick={() => failure.fail(ended())}>
        save
      </button>
      <p data-testid="shown">{failure.text ?? "-"}</p>
    </>
  );
}

const shown = () => screen.getByTestId("shown").textContent;
const signIn = (token: string) => act(() => useSessionStore.getState().setSession(token, "user-anna", "PARENT"));
const signOut = () => act(() => useSessionStore.getState().setSession(null, null, null));

describe("a failure the query layer holds", () => {
  it("is told in German and goes with the next sign-in, while a new failure after it shows again", () => {
    const { rerender } = render(<QueryError error={ended()} />);
    expect(shown()).toBe(ENDED_TEXT);
    signIn("token-1");
    expect(shown()).toBe("-");
    const later = new TovenaApiError("Passkey not found", 404, "NOT_FOUND");
    rerender(<QueryError error={later} />);
    expect(shown()).toBe("Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht.");
  });

  it("a lost session's own refusal arrives after the session ended and stays until the next sign-in", () => {
    signIn("token-1");
    signOut();
    render(<QueryError error={ended()} />);
    expect(shown()).toBe(ENDED_TEXT);
    signIn("token-2");
    expect(shown()).toBe("-");
  });

  it.each([
    ["the session ends", () => signOut()],
    ["someone signs in again", () => signIn("token-2")],
  ])("is not shown again when %s, also by a card drawn anew", (_case, change) => {
    signIn("token-1");
    const refusal = new TovenaApiError("Task already claimed", 409, "TASK_ALREADY_CLAIMED");
    const first = render(<QueryError error={refusal} />);
    expect(shown()).toBe("Diese Aufgabe hat schon jemand anderes geschnappt.");
    first.unmount();
    change();
    render(<QueryError error={refusal} />);
    expect(shown()).toBe("-");
  });

  it("belongs to the session it arrived in, though no card showed it then", async () => {
    signIn("token-1");
    const client = createQueryClient();
    const restart = client.getMutationCache().build(client, {
      mutationFn: async () => Promise.reject(new TovenaApiError("Runtime restart failed", 503, "RUNTIME_RESTART_FAILED")),
    });
    await restart.execute(undefined).catch(() => undefined);
    signIn("token-2");
    render(<QueryError error={restart.state.error} />);
    expect(shown()).toBe("-");
  });
});

describe("a failure a form sets", () => {
  it("goes when its field changes", () => {
    render(<Form />);
    fireEvent.click(screen.getByText("save"));
    expect(shown()).toBe(ENDED_TEXT);
    fireEvent.change(screen.getByTestId("title"), { target: { value: "Müll" } });
    expect(shown()).toBe("-");
  });

  it.each([
    ["the user signs in again", () => signIn("token-2")],
    ["the session ends", () => signOut()],
  ])("goes when %s", (_case, change) => {
    signIn("token-1");
    render(<Form />);
    fireEvent.click(screen.getByText("save"));
    expect(shown()).toBe(ENDED_TEXT);
    change();
    expect(shown()).toBe("-");
  });
});
