import { describe, expect, it } from "vitest";
import { OPEN_ROUTES, PARENT_AREA_ROUTES } from "../app/AppRoutes";
import { demoRoutes, routeOf, staleDemoEntries } from "./demoRoutes";

describe("demo routes", () => {
  const routes = demoRoutes();

  it("visits every route of the route tables and names no route they lack", () => {
    const declared = [...OPEN_ROUTES, ...PARENT_AREA_ROUTES].map((r) => r.path);
    expect(new Set(routes.map((r) => r.route))).toEqual(new Set(declared));
    expect(staleDemoEntries()).toEqual([]);
  });

  it("gives each route paths that the router sends to that route", () => {
    const strays = routes.filter(({ route, path }) => routeOf(path) !== route);
    expect(strays).toEqual([]);
  });

  it("expects the refusal on every guarded page signed out", () => {
    for (const route of routes.filter((r) => r.guarded)) expect(route.signedOut).toEqual({ testId: "parent-access-denied" });
    expect(routes.find((r) => r.route === "/parents")?.guarded).toBe(false);
  });
});
