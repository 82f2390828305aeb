// @vitest-environment jsdom
// A failure on screen is the German sentence of the error module, and it goes
// when the user signs in again or, in a form, when the draft changes.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { TovenaApiError } from "../api/errors";
import { useSessionStore } from "../session/sessionStore";
import { useFailure, useShownError } from "./useFailure";

const ENDED = new TovenaApiError("The session has ended", 401, "UNAUTHORIZED");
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
      <button type="button" onClick={() => failure.fail(ENDED)}>
        save
      </button>
      <p data-testid="shown">{failure.text ?? "-"}</p>
    </>
  );
}

const shown = () => screen.getByTestId("shown").textContent;
const signIn = (token: string) => act(() => useSessionStore.getState().setSession(token, "user-anna", "PARENT"));

describe("a failure the query layer holds", () => {
  it("is told in German and goes with the next sign-in, while a new failure after it shows again", () => {
    const { rerender } = render(<QueryError error={ENDED} />);
    expect(shown()).toBe(ENDED_TEXT);
    signIn("token-1");
    expect(shown()).toBe("-");
    const later = new TovenaApiError("Passkey not found", 404, "NOT_FOUND");
    rerender(<QueryError error={later} />);
    expect(shown()).toBe("Der Eintrag wurde nicht gefunden. Vielleicht wurde er inzwischen gelöscht.");
  });

  it("stays through a session that ends without a new sign-in", () => {
    signIn("token-1");
    render(<QueryError error={ENDED} />);
    act(() => useSessionStore.getState().setSession(null, null, null));
    expect(shown()).toBe(ENDED_TEXT);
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

  it("goes when the user signs in again", () => {
    render(<Form />);
    fireEvent.click(screen.getByText("save"));
    signIn("token-2");
    expect(shown()).toBe("-");
  });
});
