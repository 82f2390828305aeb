// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { User } from "../../contract";
import { sampleUser } from "../../contract/testing/samples";
import { ProfileEditorCard } from "./ProfileEditorCard";

afterEach(cleanup);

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

const themeSelect = () => screen.getByLabelText("Darstellung") as HTMLSelectElement;

describe("profile editor", () => {
  it("keeps the user's choice when the record is fetched again, and follows the record until then", () => {
    const { rerender } = renderCard(user({ theme: "LIGHT", color: "#2563eb" }));
    rerender(user({ theme: "DARK", color: "#2563eb" }));
    expect(themeSelect().value).toBe("DARK");
    fireEvent.change(themeSelect(), { target: { value: "SYSTEM" } });
    rerender(user({ theme: "LIGHT", color: "#16a34a" }));
    expect(themeSelect().value).toBe("SYSTEM");
  });

  it("cannot remove a parent's PIN, but can change it", () => {
    renderCard(user({ role: "PARENT", pinConfigured: true }));
    fireEvent.change(screen.getByTestId("profile-pin-input"), { target: { value: "4321" } });
    expect((screen.getByTestId("profile-pin-remove-button") as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByTestId("profile-pin-save-button") as HTMLButtonElement).disabled).toBe(false);
  });
});
