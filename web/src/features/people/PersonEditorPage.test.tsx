// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { Route, Routes } from "react-router";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { PermissionKey } from "../../contract";
import { sampleUser } from "../../contract/testing/samples";
import { usePermissionStore } from "../../session/permissionStore";
import { useSessionStore } from "../../session/sessionStore";
import { installFakeCore, renderInShell, resetShell } from "../../testing/shell";
import { PersonEditorPage } from "./PersonEditorPage";
import { PeopleListPage } from "./PeopleListPage";
import { PinSection } from "./PinSection";

afterEach(resetShell);
// The accordion scrolls an opened item into view; jsdom has no layout to scroll.
beforeAll(() => {
  Element.prototype.scrollIntoView = () => undefined;
});

const anna = { ...sampleUser(), id: "user-anna", displayName: "Anna", permissions: ["admin"] };
const ben = {
  ...sampleUser(),
  id: "user-ben",
  displayName: "Ben",
  role: "CHILD",
  avatar: "rocket",
  color: null,
  permissions: ["task.complete"],
  pinConfigured: false,
};

function renderEditor(path: string, own: PermissionKey[] = ["admin"]) {
  let benPin = false;
  const core = installFakeCore(({ method, url }) => {
    const path = new URL(url).pathname.replace("/api/v1", "");
    if (method === "GET" && path === "/users") return { body: { data: [anna, { ...ben, pinConfigured: benPin }] } };
    if (method === "PATCH" && path === "/users/user-ben") return { body: { data: ben } };
    if (method === "PATCH" && path === "/users/user-ben/pin") {
      benPin = true;
      return { body: { data: { ...ben, pinConfigured: true } } };
    }
    return undefined;
  });
  usePermissionStore.setState({ permissions: { "user-anna": own } });
  useSessionStore.getState().setParentSession("token-anna", "user-anna");
  renderInShell(
    <Routes>
      <Route path="/parents/people/new" element={<PersonEditorPage />} />
      <Route path="/parents/people/:userId/edit" element={<PersonEditorPage />} />
      <Route path="/parents/people" element={<p>Liste</p>} />
    </Routes>,
    path,
  );
  return core;
}

const nameInput = () => screen.getByTestId("person-name-input") as HTMLInputElement;
const box = (key: string) => screen.getByTestId(`person-permission-${key}`) as HTMLInputElement;

describe("person editor", () => {
  it("keeps unsaved name and rights when a PIN change refreshes the list", async () => {
    const core = renderEditor("/parents/people/user-ben/edit");
    await waitFor(() => expect(nameInput().value).toBe("Ben"));
    fireEvent.change(nameInput(), { target: { value: "Benjamin" } });
    fireEvent.click(box("nfc.manage"));

    fireEvent.click(screen.getByRole("button", { name: "Zugangsdaten" }));
    expect(screen.getByText("Dieses Profil hat noch keine PIN.")).toBeTruthy();
    fireEvent.change(screen.getByTestId("profile-pin-input"), { target: { value: "4321" } });
    fireEvent.click(screen.getByTestId("profile-pin-save-button"));

    expect(await screen.findByText("PIN wurde geändert.")).toBeTruthy();
    await waitFor(() => expect(screen.getByText("Für dieses Profil ist eine PIN eingerichtet.")).toBeTruthy());
    expect(core.requests.filter((r) => r.method === "GET" && r.url.endsWith("/users")).length).toBeGreaterThan(1);
    expect(nameInput().value).toBe("Benjamin");
    expect(box("nfc.manage").checked).toBe(true);
    expect((screen.getByTestId("profile-pin-input") as HTMLInputElement).value).toBe("");
  });

  it("stores a preset avatar as a code after one change, and a colour left alone as null", async () => {
    const core = renderEditor("/parents/people/user-ben/edit");
    await waitFor(() => expect(nameInput().value).toBe("Ben"));
    fireEvent.click(screen.getByRole("button", { name: "Dashboard Design" }));
    expect(screen.getByRole("button", { name: "Akzentfarbe #2563eb" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByRole("button", { name: "Avatar" }));
    expect(screen.getByText("Hallo, Ben")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Haarfarbe Red" }));
    expect(screen.getByRole("button", { name: "Haarfarbe Red" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByTestId("person-save-button"));

    await waitFor(() => expect(core.requests.some((r) => r.method === "PATCH")).toBe(true));
    const body = core.requests.find((r) => r.method === "PATCH")?.body as { avatar: string; color: string | null };
    expect(body.avatar).toMatch(/^[0-9a-zA-Z]{15}$/);
    expect(body.color).toBeNull();
  });

  it("locks the last admin's admin right", async () => {
    renderEditor("/parents/people/user-anna/edit");
    await waitFor(() => expect(nameInput().value).toBe("Anna"));
    expect(box("admin").checked).toBe(true);
    expect(box("admin").disabled).toBe(true);
  });

  it("lets admin ticked for somebody who is not an admin yet be unticked, keeping the other changes", async () => {
    renderEditor("/parents/people/user-ben/edit");
    await waitFor(() => expect(nameInput().value).toBe("Ben"));
    fireEvent.click(box("nfc.manage"));
    fireEvent.click(box("admin"));
    expect([box("admin").checked, box("admin").disabled]).toEqual([true, false]);
    fireEvent.click(box("admin"));
    expect(box("admin").checked).toBe(false);
    expect(box("nfc.manage").checked).toBe(true);
  });

  it("takes one's own changed rights at once: without the right to manage people, no more Neu anlegen", async () => {
    const own: PermissionKey[] = ["admin.users.manage", "admin.users.delete", "profile.manage"];
    let annaRights = own;
    installFakeCore(({ method, url, body }) => {
      const path = new URL(url).pathname.replace("/api/v1", "");
      const annaNow = { ...anna, permissions: annaRights };
      if (method === "GET" && path === "/users") return { body: { data: [annaNow, { ...anna, id: "user-opa", displayName: "Opa" }, ben] } };
      if (method === "PATCH" && path === "/users/user-anna") {
        annaRights = (body as { permissions: PermissionKey[] }).permissions;
        return { body: { data: { ...anna, permissions: annaRights } } };
      }
      return undefined;
    });
    usePermissionStore.setState({ permissions: { "user-anna": own } });
    useSessionStore.getState().setParentSession("token-anna", "user-anna");
    renderInShell(
      <Routes>
        <Route path="/parents/people/:userId/edit" element={<PersonEditorPage />} />
        <Route path="/parents/people" element={<PeopleListPage />} />
      </Routes>,
      "/parents/people/user-anna/edit",
    );
    await waitFor(() => expect(nameInput().value).toBe("Anna"));
    fireEvent.click(box("admin.users.manage"));
    fireEvent.click(screen.getByTestId("person-save-button"));
    await screen.findByTestId("person-row-user-ben");
    expect(usePermissionStore.getState().permissions["user-anna"]).not.toContain("admin.users.manage");
    expect(screen.queryByTestId("people-new-button")).toBeNull();
  });

  it("offers a manager only the keys they hold", async () => {
    renderEditor("/parents/people/new", ["admin.users.manage", "task.complete"]);
    await waitFor(() => expect(screen.getByTestId("person-save-button")).toHaveProperty("disabled", false));
    expect(box("admin").disabled).toBe(true);
    expect(box("task.verify").disabled).toBe(true);
    expect(box("task.complete").disabled).toBe(false);
    // The role's defaults are cut to the same keys.
    fireEvent.change(screen.getByTestId("person-role-select"), { target: { value: "PARENT" } });
    const checked = ["admin", "task.complete", "task.verify", "profile.manage"].filter((key) => box(key).checked);
    expect(checked).toEqual(["task.complete"]);
  });

  it("shows the first broken rule under the form and sends nothing", async () => {
    const core = renderEditor("/parents/people/new");
    await waitFor(() => expect(screen.getByTestId("person-save-button")).toHaveProperty("disabled", false));
    fireEvent.change(nameInput(), { target: { value: " anna " } });
    fireEvent.click(screen.getByTestId("person-save-button"));
    expect(screen.getByTestId("person-form-error").textContent).toBe("Name muss eindeutig sein");
    fireEvent.change(nameInput(), { target: { value: "Oma" } });
    fireEvent.change(screen.getByTestId("person-role-select"), { target: { value: "PARENT" } });
    fireEvent.click(screen.getByTestId("person-save-button"));
    expect(screen.getByTestId("person-form-error").textContent).toBe("Eltern-PIN fehlt");
    expect(core.requests.some((r) => r.method === "POST")).toBe(false);
  });
});

describe("PIN section", () => {
  it.each<[string, boolean, boolean, boolean, boolean]>([
    // typed, configured, removal allowed → save enabled, remove enabled
    ["123", true, true, false, true],
    ["1234", true, true, true, true],
    ["12345678", false, true, true, false],
    ["123456789", true, false, false, false],
  ])("%j (PIN set %s, removal allowed %s)", (pin, configured, removable, saveEnabled, removeEnabled) => {
    renderInShell(
      <PinSection
        pinConfigured={configured}
        pin={pin}
        onPinChange={() => undefined}
        onSave={() => undefined}
        onRemove={() => undefined}
        removeDisabled={!removable}
      />,
    );
    expect((screen.getByTestId("profile-pin-save-button") as HTMLButtonElement).disabled).toBe(!saveEnabled);
    expect((screen.getByTestId("profile-pin-remove-button") as HTMLButtonElement).disabled).toBe(!removeEnabled);
  });
});
