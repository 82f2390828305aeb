import { describe, expect, it } from "vitest";
import { newSearchResults, orderSavedLocations } from "./locationOrder";

describe("location picker lists", () => {
  it("puts Zuhause first and the others in German order", () => {
    const labels = ["Österreich-Hütte", "Oma", "Zuhause", "Arbeit", "Zürich", "Ärztehaus"].map((label) => ({ label }));
    expect(orderSavedLocations(labels).map((l) => l.label)).toEqual(["Zuhause", "Arbeit", "Ärztehaus", "Oma", "Österreich-Hütte", "Zürich"]);
  });

  it("lists each search result once and no saved location again", () => {
    const saved = [{ id: "loc-home" }];
    const results = [{ id: "place-berlin" }, { id: "loc-home" }, { id: "place-bern" }, { id: "place-berlin" }];
    expect(newSearchResults(results, saved).map((l) => l.id)).toEqual(["place-berlin", "place-bern"]);
  });
});
