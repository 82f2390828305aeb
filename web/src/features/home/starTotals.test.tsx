// @vitest-environment jsdom
// The star totals on the profile cards follow task actions and task events
// without the page being opened again.
import { QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createQueryClient } from "../../app/queryClient";
import { createEventEffects, refreshQueryRoots } from "../../events/eventEffects";
import { installFakeCore, PROFILES, resetShell } from "../../testing/shell";
import { refreshAfterChange } from "../dashboard/dashboardQueries";
import { useHomeProfilesQuery } from "./homeQueries";
import { ProfileCards } from "./ProfileCards";

afterEach(resetShell);

function Accounts() {
  const profiles = useHomeProfilesQuery(true);
  return <ProfileCards profiles={profiles.data ?? []} loading={profiles.isLoading} figuresReady recognizedProfileId={null} />;
}

type Client = ReturnType<typeof createQueryClient>;

function eventsInto(client: Client) {
  return createEventEffects({
    session: () => ({ setLastUiEvent: vi.fn(), setRecognizedProfile: vi.fn(), setEventSocketStatus: vi.fn() }),
    refresh: (keys) => refreshQueryRoots(client, keys),
    startHeartRain: vi.fn(),
    // Far from any local change, so the event is not taken for an echo.
    now: () => Date.now() + 60_000,
  });
}

describe("star totals on the profile cards", () => {
  it.each<[string, (client: Client) => void | Promise<void>]>([
    ["a verification in a widget", (client) => refreshAfterChange(client)],
    ["a task event from another device", (client) => eventsInto(client).handleEvent({ name: "task.verified", occurredAt: new Date().toISOString(), payload: {} } as never)],
    ["a routine event from another device", (client) => eventsInto(client).handleEvent({ name: "routine.completed", occurredAt: new Date().toISOString(), payload: {} } as never)],
    ["the stream coming back after a gap", (client) => {
      const effects = eventsInto(client);
      effects.handleStatus("closed");
      effects.handleStatus("open");
    }],
  ])("show the new total after %s", async (_, trigger) => {
    let stars = 3;
    installFakeCore(({ method, url }) =>
      method === "GET" && new URL(url).pathname.endsWith("/profiles")
        ? { body: { data: PROFILES.map((profile) => ({ ...profile, starTotal: profile.id === "user-ben" ? stars : 0 })), meta: { count: 3 } } }
        : undefined,
    );
    const client = createQueryClient();
    render(
      <QueryClientProvider client={client}>
        <MemoryRouter>
          <Accounts />
        </MemoryRouter>
      </QueryClientProvider>,
    );
    const ben = () => screen.getByTestId("profile-card-user-ben").textContent;
    await waitFor(() => expect(ben()).toContain("3"));
    stars = 8;
    await trigger(client);
    await waitFor(() => expect(ben()).toContain("8"));
  });
});
