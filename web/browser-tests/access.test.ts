// The profile access page: a face enrolment whose samples the test posts as
// the vision service would, and a passkey registered with Chromium's virtual
// authenticator.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useBrowserPage } from "./fixtures";
import { pageFetches, queuedWorkDone, repliesRead } from "./pageFetches";
import { addVirtualAuthenticator, enterPin } from "./session";

async function signInAsAnna(page: Page) {
  await enterPin(page, "user-anna", "1234");
  await expect.poll(() => page.getByTestId("parent-logout-button").isVisible()).toBe(true);
}

async function openAccessPage(page: Page, userId: string) {
  await page.getByTestId("admin-tile-people").click();
  await page.getByTestId(`person-access-${userId}`).click();
}

async function post(origin: string, path: string, body: unknown, token?: string) {
  const response = await fetch(`${origin}/api/v1${path}`, {
    method: "POST",
    headers: { "content-type": "application/json", ...(token ? { "x-session-token": token } : {}) },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return ((await response.json()) as { data: Record<string, unknown> }).data;
}

const text = (page: Page, testId: string) => page.getByTestId(testId).textContent();

describe("profile access", () => {
  const browser = useBrowserPage();

  it("follows an enrolment fed through the API, confirms it and stops following", async () => {
    const { page, core, coreOrigin } = browser;
    await page.clock.install();
    await browser.open("/parents");
    await signInAsAnna(page);
    await openAccessPage(page, "user-ben");
    await expect.poll(() => text(page, "profile-access-heading")).toBe("Ben");
    await expect.poll(() => text(page, "face-status")).toBe("Nicht eingerichtet");

    await page.getByTestId("face-enroll-button").click();
    await expect.poll(() => text(page, "face-enrollment-samples")).toBe("0 / 5");
    expect(await page.getByTestId("face-enroll-button").isDisabled()).toBe(true);
    expect(await page.getByTestId("face-enrollment-confirm-button").isDisabled()).toBe(true);

    await page.clock.runFor(1000);
    const polls = async () =>
      (await core.requests()).filter((entry) => entry.method === "GET" && entry.path.startsWith("/api/v1/vision/enrollments/"));
    await expect.poll(async () => (await polls()).length).toBeGreaterThan(0);
    const enrollmentPath = (await polls())[0].path.replace("/api/v1", "");

    const { sessionToken } = await post(coreOrigin, "/auth/session/pin", { userId: "user-anna", pin: "1234" });
    const sample = { embedding: [0.1, 0.2, 0.3], modelVersion: "insightface-buffalo_m-v1", qualityScore: 0.9, pose: "FRONTAL" };
    await post(coreOrigin, `${enrollmentPath}/samples`, { ...sample, qualityScore: 0.1 }, sessionToken as string);
    await page.clock.runFor(1000);
    await expect.poll(() => text(page, "face-enrollment-hint")).toBe("Mehr Licht, näher an die Kamera, ruhig halten.");

    for (let i = 0; i < 5; i += 1) await post(coreOrigin, `${enrollmentPath}/samples`, sample, sessionToken as string);
    await page.clock.runFor(1000);
    await expect.poll(() => text(page, "face-enrollment-samples")).toBe("5 / 5");
    expect(await page.getByText("Samples bereit. Bitte bestätigen.").isVisible()).toBe(true);
    expect(await page.getByTestId("face-enrollment-confirm-button").isDisabled()).toBe(false);

    await page.getByTestId("face-enrollment-confirm-button").click();
    await expect.poll(() => page.getByTestId("face-enrollment-card").count()).toBe(0);
    await expect.poll(() => text(page, "face-status")).toBe("Eingerichtet");
    expect(await text(page, "face-templates")).toBe("5");
    const confirm = (await core.requests()).find((entry) => entry.path === `/api/v1${enrollmentPath}/confirm`);
    expect(confirm).toMatchObject({ method: "POST", status: 200, body: { replaceExisting: true } });

    // A poll sent just before the confirmation has reached the core once the page has read its reply.
    const enrollmentPolls = `/api/v1${enrollmentPath}`;
    await repliesRead(page, enrollmentPolls);
    const before = (await polls()).length;
    const sent = (await pageFetches(page, enrollmentPolls)).started;
    await page.clock.runFor(5000);
    await queuedWorkDone(page);
    expect((await pageFetches(page, enrollmentPolls)).started).toBe(sent);
    expect((await polls()).length).toBe(before);
  });

  it("cancels an open enrolment when the page is left", async () => {
    const { page, core } = browser;
    await browser.open("/parents");
    await signInAsAnna(page);
    await openAccessPage(page, "user-ben");
    await page.getByTestId("face-enroll-button").click();
    await expect.poll(() => text(page, "face-enrollment-samples")).toBe("0 / 5");
    await page.getByTestId("parent-back-button").click();
    await expect
      .poll(async () => (await core.requests()).filter((entry) => entry.method === "POST" && entry.path.endsWith("/cancel")))
      .toEqual([expect.objectContaining({ status: 200 })]);
  });

  it("registers a passkey for the signed-in parent, lists it and removes it", async () => {
    const { page, core } = browser;
    await addVirtualAuthenticator(page);
    await browser.open("/parents");
    await signInAsAnna(page);

    // Another parent's page offers no registration.
    await openAccessPage(page, "user-jonas");
    await expect.poll(() => page.getByTestId("passkeys-section").isVisible()).toBe(true);
    expect(await page.getByTestId("passkey-name-input").count()).toBe(0);
    await page.getByTestId("parent-back-button").click();

    await page.getByTestId("person-access-user-anna").click();
    await expect.poll(() => page.getByText("Keine Passkeys.").isVisible()).toBe(true);
    await page.getByTestId("passkey-name-input").fill("Küchen-Tablet");
    await page.getByTestId("profile-passkey-other-button").click();
    await expect.poll(() => text(page, "profile-passkey-status")).toBe("Passkey gespeichert.");
    const row = page.locator('[data-testid^="passkey-row-"]');
    await expect.poll(() => row.count()).toBe(1);
    expect(await row.locator("h3").textContent()).toBe("Küchen-Tablet");
    expect(await page.getByTestId("passkey-name-input").inputValue()).toBe("");
    const verify = (await core.requests()).find((entry) => entry.path === "/api/v1/auth/passkeys/registration/verify");
    expect(verify).toMatchObject({ status: 200, body: expect.objectContaining({ label: "Küchen-Tablet" }) });

    const passkeyId = (await row.getAttribute("data-testid"))!.replace("passkey-row-", "");
    await page.getByTestId(`passkey-remove-${passkeyId}`).click();
    await expect.poll(() => text(page, "profile-passkey-status")).toBe("Passkey entfernt.");
    await expect.poll(() => row.count()).toBe(0);
  });
});
