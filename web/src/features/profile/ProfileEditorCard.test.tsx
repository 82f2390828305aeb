// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { User } from "../../contract";
import { sampleUser } from "../../contract/testing/samples";
import { ProfileEditorCard } from "./ProfileEditorCard";

afterEach(cleanup);
// The editor's accordion scrolls an opened item into view; jsdom has no layout.
beforeAll(() => {
  Element.prototype.scrollIntoView = () => undefined;
});

const user = (overrides: object) => User.parse({ ...sampleUser(), ...overrides });

function renderCard(record: User) {
  const client = new QueryClient();
  const view = (next: User) => (
    <QueryClientProvider client={client}>
      <ProfileEditorCard user={next} mayEditPresentation mayChangePin onClose={vi.fn()} />
    </QueryClientProvider>
  );
  const result = render(view(record));
  return { rerender: (next: User) => result.rerender(view(next)) };
}

const open = (item: string) => fireEvent.click(screen.getByRole("button", { name: item }));
const chosenTheme = () =>
  ["SYSTEM", "LIGHT", "DARK"].find((theme) => screen.getByRole("button", { name: `Theme ${theme}` }).getAttribute("aria-pressed") === "true");

describe("profile editor", () => {
  it("keeps the user's choice when the record is fetched again, and follows the record until then", () => {
    const { rerender } = renderCard(user({ theme: "LIGHT", color: "#2563eb" }));
    open("Dashboard Design");
    rerender(user({ theme: "DARK", color: "#2563eb" }));
    expect(chosenTheme()).toBe("DARK");
    fireEvent.click(screen.getByRole("button", { name: "Theme SYSTEM" }));
    rerender(user({ theme: "LIGHT", color: "#16a34a" }));
    expect(chosenTheme()).toBe("SYSTEM");
  });

  it("cannot remove a parent's PIN, but can change it", () => {
    renderCard(user({ role: "PARENT", pinConfigured: true }));
    open("Zugangsdaten");
    fireEvent.change(screen.getByTestId("profile-pin-input"), { target: { value: "4321" } });
    expect((screen.getByTestId("profile-pin-remove-button") as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByTestId("profile-pin-save-button") as HTMLButtonElement).disabled).toBe(false);
  });
});
