// @vitest-environment jsdom
// The profile cards appear together with their avatars' figures, never as
// cards with an empty circle that fills a moment later; a piece that does not
// arrive holds them back only for a while.
import { act, cleanup, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Profile } from "../../contract";
import { PROFILES } from "../../testing/shell";
import { useAvatarsReady } from "../avatar/useAvatarsReady";
import { ProfileCards } from "./ProfileCards";

const pieces = vi.hoisted(() => ({ hang: false }));

vi.mock("../avatar/avatarParts", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../avatar/avatarParts")>();
  return {
    ...actual,
    loadAvatarParts: (...args: Parameters<typeof actual.loadAvatarParts>) =>
      pieces.hang ? new Promise<never>(() => undefined) : actual.loadAvatarParts(...args),
    avatarPartsNow: (...args: Parameters<typeof actual.avatarPartsNow>) => (pieces.hang ? undefined : actual.avatarPartsNow(...args)),
  };
});

afterEach(() => {
  cleanup();
  pieces.hang = false;
  vi.useRealTimers();
});

// Each avatar a different hair style and mouth, so every card needs pieces not loaded by another.
const profiles = PROFILES.map(
  (profile, index): Profile => ({ ...profile, role: profile.role === "PARENT" ? "PARENT" : "CHILD", avatar: ["star", "moon", null][index] ?? null }),
);

/** As the home draws them: ready once the avatars' pieces are. */
function Cards() {
  const figuresReady = useAvatarsReady(profiles.map((profile) => profile.avatar));
  return <ProfileCards profiles={profiles} loading={false} figuresReady={figuresReady} recognizedProfileId={null} />;
}

function renderCards() {
  return render(
    <MemoryRouter>
      <Cards />
    </MemoryRouter>,
  );
}

describe("profile cards", () => {
  it("appear with their avatars' figures already drawn", async () => {
    const cardsWithoutFigure: string[] = [];
    const observer = new MutationObserver(() => {
      for (const card of document.querySelectorAll<HTMLElement>("[data-testid^='profile-card-user-']")) {
        if (!card.querySelector(".avatar-figure svg path")) cardsWithoutFigure.push(card.dataset.testid!);
      }
    });
    observer.observe(document.body, { childList: true, subtree: true });
    renderCards();
    expect(screen.getAllByTestId("profile-placeholder")).toHaveLength(profiles.length);
    for (const profile of profiles) await screen.findByTestId(`profile-card-${profile.id}`);
    observer.disconnect();
    expect(cardsWithoutFigure).toEqual([]);
    expect(screen.queryByTestId("profile-placeholder")).toBeNull();
  });

  it("appear without figures once a piece has not arrived within the wait limit", async () => {
    vi.useFakeTimers();
    pieces.hang = true;
    renderCards();
    expect(screen.getAllByTestId("profile-placeholder")).toHaveLength(profiles.length);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.queryByTestId("profile-card-user-anna")).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(600));
    expect(screen.getByTestId("profile-card-user-anna")).toBeTruthy();
    expect(document.querySelector(".avatar-figure")).toBeNull();
  });
});
