import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { lazyNamed } from "../lib/lazyNamed";
import type { AreaRoute } from "../lib/routeTypes";
import { startRoute } from "./startRoute";

function routeTable() {
  const load = { home: vi.fn(async () => ({ Page: () => null })), parents: vi.fn(async () => ({ Page: () => null })) };
  const HomePage = lazyNamed(load.home, "Page");
  const ParentsPage = lazyNamed(load.parents, "Page");
  const startRequests = vi.fn();
  const routes: AreaRoute[] = [
    { path: "/", element: <HomePage />, startRequests },
    { path: "/parents", element: <ParentsPage /> },
  ];
  return { routes, load, startRequests };
}

describe("start route", () => {
  it.each([
    ["the home in the kiosk", "/", "", "home"],
    ["the home under /f/demo/", "/f/demo/", "/f/demo", "home"],
    ["the parent area under /f/demo/", "/f/demo/parents", "/f/demo", "parents"],
    ["no route of the table", "/elsewhere", "", null],
  ] as const)("asks for the code and first requests of %s", async (_, pathname, basePath, page) => {
    const { routes, load, startRequests } = routeTable();
    const client = new QueryClient();
    await startRoute(routes, pathname, basePath, client);
    expect(load.home).toHaveBeenCalledTimes(page === "home" ? 1 : 0);
    expect(load.parents).toHaveBeenCalledTimes(page === "parents" ? 1 : 0);
    expect(startRequests.mock.calls).toEqual(page === "home" ? [[client]] : []);
  });

  it("lets the page start when its code fails to load: the page's error boundary shows it", async () => {
    const Broken = lazyNamed(() => Promise.reject(new Error("offline")), "Page");
    await expect(startRoute([{ path: "/", element: <Broken /> }], "/", "", new QueryClient())).resolves.toBeUndefined();
  });
});
