import { describe, expect, it } from "vitest";
import { fillUntouched } from "./draftAnswer";

interface Draft {
  schoolNumber: string;
  portalUrl: string;
  clientId: string;
  password: string;
}

const atTap: Draft = { schoolNumber: "4711", portalUrl: "", clientId: "", password: "geheim" };

describe("an answer to a tap", () => {
  it.each<[string, Partial<Draft>, Partial<Draft>, Partial<Draft>]>([
    ["fills the fields left as they were", {}, { clientId: "12", portalUrl: "https://a.example" }, { clientId: "12", portalUrl: "https://a.example" }],
    ["keeps a field typed since the tap", { portalUrl: "https://typed.example" }, { clientId: "12", portalUrl: "" }, { clientId: "12", portalUrl: "https://typed.example" }],
    ["keeps a field typed and typed back to what it was", { portalUrl: "" }, { portalUrl: "https://a.example" }, { portalUrl: "https://a.example" }],
    ["leaves fields it does not name alone", { password: "neu" }, { clientId: "12" }, { clientId: "12", password: "neu" }],
    ["empties a secret only when it is still the one sent", { password: "anderes" }, { password: "" }, { password: "anderes" }],
  ])("%s", (_name, typedSince, answer, expected) => {
    const current = { ...atTap, ...typedSince };
    expect(fillUntouched(current, atTap, answer)).toEqual({ ...current, ...expected });
  });

  it("fills nothing once the question's own input has changed", () => {
    const current = { ...atTap, schoolNumber: "4712" };
    expect(fillUntouched(current, atTap, { clientId: "12" }, { askedWith: ["schoolNumber"] })).toBe(current);
    expect(fillUntouched(atTap, atTap, { clientId: "12" }, { askedWith: ["schoolNumber"] }).clientId).toBe("12");
  });
});
