// @vitest-environment jsdom
// The home's first requests at start-up, and the page's mount that follows.
import { QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { queryKeys } from "../../api/queryKeys";
import { createQueryClient } from "../../app/queryClient";
import { sampleFamilyDashboard, sampleHealthReport } from "../../contract/testing/samples";
import { installFakeCore, PROFILES, resetShell } from "../../testing/shell";
import { useFamilyDashboardQuery, useHomeProfilesQuery } from "./homeQueries";
import { startHomeRequests } from "./homeRequests";

afterEach(resetShell);

const FAMILY = { id: "family-1", name: "Familie", timezone: "Europe/Berlin", locale: "de-DE" };

function fakeCore(hasFamily: boolean) {
  const core = installFakeCore(({ method, url }) => {
    if (method !== "GET") return undefined;
    switch (new URL(url).pathname.replace("/api/v1", "")) {
      case "/setup/status":
        return { body: { data: { hasFamily, family: hasFamily ? FAMILY : null } } };
      case "/health":
        return { body: sampleHealthReport() };
      case "/dashboard/family":
        return { body: { data: sampleFamilyDashboard() } };
      default:
        return undefined;
    }
  });
  return { requests: () => core.requests.map((request) => new URL(request.url).pathname.replace("/api/v1", "")) };
}

describe("home requests at start-up", () => {
  it.each([
    ["a family", true, ["/health", "/setup/status", "/profiles", "/dashboard/family"]],
    ["no family yet", false, ["/health", "/setup/status"]],
  ])("for %s ask for the set-up status first, then only what the page will show", async (_, hasFamily, expected) => {
    const core = fakeCore(hasFamily);
    const client = createQueryClient();
    startHomeRequests(client);
    await waitFor(() => expect(core.requests().sort()).toEqual([...expected].sort()));
    const order = core.requests();
    if (hasFamily) expect(order.indexOf("/profiles")).toBeGreaterThan(order.indexOf("/setup/status"));
    // Nothing more follows.
    await new Promise((done) => setTimeout(done, 50));
    expect(core.requests()).toHaveLength(expected.length);
  });

  it.each([
    ["after the start-up's answers have arrived", true],
    ["while they are still on their way", false],
  ])("let the page's first mount %s take them as its own, and ask again on the next mount", async (_, answered) => {
    const core = fakeCore(true);
    const client = createQueryClient();
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    const count = (path: string) => core.requests().filter((request) => request === path).length;
    startHomeRequests(client);
    if (answered) await waitFor(() => expect(client.getQueryState(queryKeys.familyDashboard())?.status).toBe("success"));
    else await waitFor(() => expect(count("/profiles")).toBe(1));

    const first = renderHook(() => [useHomeProfilesQuery(true), useFamilyDashboardQuery(true)] as const, { wrapper });
    await waitFor(() => expect(first.result.current.every((query) => query.isSuccess)).toBe(true));
    expect(first.result.current[0].data).toHaveLength(PROFILES.length);
    expect([count("/profiles"), count("/dashboard/family")]).toEqual([1, 1]);
    first.unmount();

    const second = renderHook(() => [useHomeProfilesQuery(true), useFamilyDashboardQuery(true)] as const, { wrapper });
    await waitFor(() => expect([count("/profiles"), count("/dashboard/family")]).toEqual([2, 2]));
    second.unmount();
  });
});
