// The parent area's system pages in Chromium against the stand-in core:
// diagnostics, power and shutdown, the runtime card through a stand-in of the
// shell's bridge, sync jobs, logs, the audit log and the hardware page.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { KIOSK_CONTEXT, KIOSK_WINDOW_SIZES, useBrowserPage } from "./fixtures";
import { pauseClock } from "./pageClock";
import { pageFetches, queuedWorkDone, repliesRead } from "./pageFetches";
import { openAsAnna } from "./parentArea";
import { goInside } from "./session";

type Browser = ReturnType<typeof useBrowserPage>;

const row = (page: Page, card: string, label: string) => page.getByTestId(card).locator(`[data-row="${label}"]`);

async function requestsTo(browser: Browser, pathStart: string) {
  return (await browser.core.requests()).filter((entry) => entry.path.startsWith(pathStart));
}

/** The kiosk shell's bridge as the page sees it inside the shell, with the core component in `coreStatus`. */
async function standInShell(page: Page, coreStatus = "READY") {
  await page.addInitScript((coreStatus) => {
    const calls: string[] = [];
    (window as unknown as { __bridgeCalls: string[] }).__bridgeCalls = calls;
    const component = (pid: number | null, status: string, restartCount: number) => ({ pid, status, restartCount, startedAt: null });
    Object.defineProperty(window, "__TOVENA_BRIDGE__", {
      value: {
        invoke(command: string) {
          calls.push(command);
          // As the shell answers, plus the base path this test's pages are served under.
          if (command === "get_runtime_config") {
            return Promise.resolve({
              coreHttpUrl: `${location.origin}/api/v1`,
              coreWsUrl: `${location.origin.replace(/^http/, "ws")}/ws`,
              basePath: "/f/demo",
            });
          }
          if (command === "get_runtime_diagnostics") {
            return Promise.resolve({
              runtimeFile: "/srv/tovena/runtime/runtime.json",
              descriptor: {
                supervisorPid: 4242,
                core: component(5001, coreStatus, 2),
                agent: component(null, "STOPPED", 0),
                vision: component(null, "STOPPED", 0),
                ui: component(5002, "READY", 0),
              },
            });
          }
          if (command === "get_windows_prerequisite_status") {
            return Promise.resolve({
              platform: "linux",
              visualCppRuntimeRequired: false,
              visualCppRuntimeInstalled: true,
              visualCppRuntimeVersion: null,
              visualCppRuntimeDownloadUrl: "https://example.invalid/vc",
            });
          }
          return Promise.reject(`unknown command ${command}`);
        },
      },
    });
  }, coreStatus);
}

describe("system page", () => {
  const browser = useBrowserPage();

  it("shows the core's diagnostics, and a shutdown needs the right PIN and a supervisor", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/settings/system");
    const card = "system-diagnose-card";
    await expect.poll(() => row(page, card, "Failed Sync").textContent()).toBe("1");
    expect(await row(page, card, "Pending Sync").textContent()).toBe("1");
    expect(await row(page, card, "Letzter Fehler").textContent()).toBe("LMSCLOUD · Stadtbibliothek Köln · FAILED");
    expect(await page.getByTestId(card).textContent()).toContain("Provider: GOOGLE 2, LMSCLOUD 1");
    // Outside the shell the runtime card cannot be asked.
    expect(await row(page, "system-runtime-card", "Core").textContent()).toBe("-");

    await page.getByTestId("runtime-shutdown-button").click();
    const pin = page.getByTestId("runtime-shutdown-pin-input");
    const confirm = page.getByTestId("runtime-shutdown-confirm-button");
    await pin.fill("123");
    expect(await confirm.isDisabled()).toBe(true);
    await pin.fill("9999");
    expect(await confirm.isDisabled()).toBe(false);
    await confirm.click();
    await expect.poll(() => page.getByTestId("runtime-shutdown-error").textContent()).toBe("PIN falsch.");
    expect(await page.getByTestId("runtime-shutdown-dialog").isVisible()).toBe(true);

    await pin.fill("1234");
    await confirm.click();
    await expect
      .poll(() => page.getByTestId("runtime-shutdown-error").textContent())
      .toBe("Die Anwendung läuft nicht unter dem Supervisor.");
    const shutdowns = await requestsTo(browser, "/api/v1/settings/shutdown");
    expect(shutdowns.map((entry) => entry.status)).toEqual([403, 503]);
  });

  it("shows the runtime the shell reports, asking the shell only what the page may ask", async () => {
    const { page } = browser;
    await standInShell(page);
    await openAsAnna(browser, "/parent/settings/system");
    const card = "system-runtime-card";
    await expect.poll(() => row(page, card, "Launcher").textContent()).toBe("4242");
    expect(await row(page, card, "Core").textContent()).toBe("READY, 2 Neustarts");
    expect(await row(page, card, "Agent").textContent()).toBe("Nicht konfiguriert");
    expect(await row(page, card, "UI").textContent()).toBe("READY");
    // The prerequisite report only when asked for.
    expect(await row(page, "system-windows-runtime-card", "Visual C++").textContent()).toBe("-");
    await page.getByTestId("system-windows-runtime-card").getByRole("button", { name: "Prüfen" }).click();
    await expect.poll(() => row(page, "system-windows-runtime-card", "Visual C++").textContent()).toBe("Nicht erforderlich");
    const calls = await page.evaluate(() => (window as unknown as { __bridgeCalls: string[] }).__bridgeCalls);
    expect(new Set(calls)).toEqual(new Set(["get_runtime_config", "get_runtime_diagnostics", "get_windows_prerequisite_status"]));
  });

  it("follows an update install every second until it is staged", async () => {
    const { page, core } = browser;
    await fetch(`${browser.coreOrigin}/__devcore/update-offer`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ version: "9.0.0" }),
    });
    await openAsAnna(browser, "/parent/settings/system");
    const card = page.getByTestId("system-update-card");
    await expect.poll(() => row(page, "system-update-card", "Status").textContent()).toBe("Update verfügbar");
    await card.getByRole("button", { name: "Update installieren" }).click();
    await expect.poll(() => card.textContent()).toContain("Version 9.0.0 wurde bereitgestellt. Neustart erforderlich.");
    expect(await card.getByRole("button", { name: "Neustarten" }).isVisible()).toBe(true);
    expect(await card.getByRole("button", { name: "Update installieren" }).count()).toBe(0);
    const polls = (await core.requests()).filter((entry) => entry.path === "/api/v1/update/install-status");
    expect(polls.length).toBeGreaterThanOrEqual(2);
  });
});

describe.each(KIOSK_WINDOW_SIZES)("the runtime card at $width x $height", (viewport) => {
  const browser = useBrowserPage({ ...KIOSK_CONTEXT, viewport });

  it("wraps a status of 300 characters without a blank inside the card, and keeps its labels on one line", async () => {
    const { page } = browser;
    const status = "DEGRADED_".repeat(34).slice(0, 300);
    await standInShell(page, status);
    await openAsAnna(browser, "/parent/settings/system");
    const value = row(page, "system-runtime-card", "Core");
    await expect.poll(() => value.textContent()).toBe(`${status}, 2 Neustarts`);
    const [card, box] = [(await page.getByTestId("system-runtime-card").boundingBox())!, (await value.boundingBox())!];
    expect(box.x + box.width).toBeLessThanOrEqual(card.x + card.width);
    // Lines of each label's text (its box stretches to the row's height).
    const labels = await page.getByTestId("system-runtime-card").locator("dt").evaluateAll((terms) =>
      terms.map((term) => {
        const text = document.createRange();
        text.selectNodeContents(term);
        return { label: term.textContent, lines: Math.round(text.getBoundingClientRect().height / parseFloat(getComputedStyle(term).lineHeight)) };
      }),
    );
    expect(labels).toEqual(["Launcher", "Core", "Agent", "Vision", "UI"].map((label) => ({ label, lines: 1 })));
  });
});

describe("sync jobs page", () => {
  const browser = useBrowserPage();

  it("clamps the limit, sends one request per change, and retries failed jobs before reloading", async () => {
    const { page } = browser;
    await openAsAnna(browser, "/parent/settings/system/sync");
    await expect.poll(() => page.getByTestId("sync-job-row-sync-bibliothek").isVisible()).toBe(true);
    const limit = page.getByTestId("sync-limit-input");
    const limits = async () =>
      (await requestsTo(browser, "/api/v1/sync/jobs")).map((entry) => new URL(entry.path, "http://x").searchParams.get("limit"));
    for (const [typed, sent] of [
      ["", "1"],
      ["250", "100"],
      ["2.9", "2"],
    ]) {
      await limit.fill(typed);
      await expect.poll(async () => (await limits()).at(-1)).toBe(sent);
    }
    const before = (await requestsTo(browser, "/api/v1/sync")).length;
    await page.getByTestId("sync-retry-button").click();
    await expect
      .poll(async () => (await requestsTo(browser, "/api/v1/sync")).slice(before).map((entry) => `${entry.method} ${entry.path.split("?")[0]}`))
      .toEqual(["POST /api/v1/sync/retry-failed", "GET /api/v1/sync/jobs"]);
  });
});

describe("logs page", () => {
  const browser = useBrowserPage();

  it("starts at local midnight, searches 300 ms after the last key and reloads live with the same start", async () => {
    const { page } = browser;
    await page.clock.install({ time: new Date("2026-12-18T09:30:00Z") });
    await openAsAnna(browser, "/parent/settings/logs");
    const logRequests = async () =>
      (await requestsTo(browser, "/api/v1/system-logs")).map((entry) => new URL(entry.path, "http://x").searchParams);
    // Paused only once the page is there: React reveals a lazily loaded page on a timer.
    await expect.poll(async () => (await logRequests()).length).toBe(1);
    await pauseClock(page);
    const [first] = await logRequests();
    expect(first.get("from")).toBe("2026-12-17T23:00:00.000Z");
    expect(first.get("limit")).toBe("200");

    const logsPath = "/api/v1/system-logs";
    const sentBefore = (await pageFetches(page, logsPath)).started;
    await page.getByPlaceholder("Meldung oder Feld").pressSequentially("sync");
    await page.clock.runFor(299);
    await queuedWorkDone(page);
    expect((await pageFetches(page, logsPath)).started).toBe(sentBefore);
    expect((await logRequests()).length).toBe(1);
    await page.clock.runFor(1);
    await expect.poll(async () => (await logRequests()).length).toBe(2);
    expect((await logRequests())[1].get("query")).toBe("sync");

    // A reload that fell due while the last reply was still unread would join it: each step waits for the page to read it.
    await repliesRead(page, logsPath);
    await page.getByLabel("Live").check();
    for (const count of [3, 4]) {
      await page.clock.runFor(5000);
      await repliesRead(page, logsPath);
      expect((await logRequests()).length).toBe(count);
    }
    const live = (await logRequests()).slice(1);
    expect(new Set(live.map((params) => params.get("from")))).toEqual(new Set(["2026-12-17T23:00:00.000Z"]));
  });

  it("pages with Mehr laden", async () => {
    const { page } = browser;
    await fetch(`${browser.coreOrigin}/__devcore/system-logs`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ count: 230 }),
    });
    await openAsAnna(browser, "/parent/settings/logs");
    const cards = page.locator('[data-testid^="log-record-"]');
    await expect.poll(() => cards.count()).toBe(200);
    await page.getByRole("button", { name: "Mehr laden" }).click();
    await expect.poll(() => cards.count()).toBeGreaterThanOrEqual(230);
  });
});

describe("audit page", () => {
  const browser = useBrowserPage();

  it("asks for seven days, continues with Mehr laden and filters the system's entries", async () => {
    const { page } = browser;
    await fetch(`${browser.coreOrigin}/__devcore/audit-entries`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ count: 60 }),
    });
    // A session of Anna's for reading the list outside the page (its sign-in is an entry of its own, older than the page's).
    const signedIn = await fetch(`${browser.coreOrigin}/api/v1/auth/session/pin`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ userId: "user-anna", pin: "1234" }),
    });
    const token = ((await signedIn.json()) as { data: { sessionToken: string } }).data.sessionToken;
    await page.clock.install({ time: new Date("2026-12-18T09:30:00Z") });
    await openAsAnna(browser, "/parents/audit");
    const entries = page.locator('[data-testid^="audit-entry-"]');
    await expect.poll(() => entries.count()).toBe(50);
    const auditRequests = async () =>
      (await requestsTo(browser, "/api/v1/audit-logs")).map((entry) => new URL(entry.path, "http://x").searchParams);
    const [first] = await auditRequests();
    // Seven days before the page's clock (which runs on from the moment it was set).
    const from = Date.parse(first.get("from") ?? "");
    const sevenDaysBefore = Date.parse("2026-12-11T09:30:00.000Z");
    expect(from - sevenDaysBefore).toBeGreaterThanOrEqual(0);
    expect(from - sevenDaysBefore).toBeLessThan(60_000);
    expect(first.get("limit")).toBe("50");

    // Sixty entries arrive while the first page is read: "Mehr laden" still adds the next older ones, in order, none twice.
    const shownIds = () => entries.evaluateAll((cards) => cards.map((card) => card.getAttribute("data-testid")!.replace("audit-entry-", "")));
    const firstPage = await shownIds();
    const listed = await fetch(`${browser.coreOrigin}/api/v1/audit-logs?limit=200&from=${encodeURIComponent(first.get("from") ?? "")}`, {
      headers: { "x-session-token": token },
    });
    const before = ((await listed.json()) as { data: Array<{ id: string }> }).data.map((entry) => entry.id);
    expect(firstPage).toEqual(before.slice(0, 50));
    await fetch(`${browser.coreOrigin}/__devcore/audit-entries`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ count: 60 }),
    });
    await page.getByRole("button", { name: "Mehr laden" }).click();
    await expect.poll(() => entries.count()).toBe(Math.min(before.length, 100));
    expect(await shownIds()).toEqual(before.slice(0, 100));
    const pageRequests = (await auditRequests()).filter((params) => params.get("limit") === "50");
    expect(pageRequests.map((params) => params.has("cursor"))).toEqual([false, true]);

    await page.getByTestId("audit-person-filter").selectOption("SYSTEM");
    await expect.poll(async () => (await auditRequests()).at(-1)?.get("actorUserId")).toBe("SYSTEM");
  });
});

describe("hardware page", () => {
  const browser = useBrowserPage();

  it("polls about every second while open, not after leaving, and a switch sends only its key", async () => {
    const { page } = browser;
    await page.clock.install({ time: new Date("2026-12-18T09:30:00Z") });
    await openAsAnna(browser, "/parent/settings/hardware");
    const statusPath = "/api/v1/vision/status";
    const polls = async () => (await requestsTo(browser, statusPath)).length;
    await expect.poll(polls).toBeGreaterThanOrEqual(1);
    // Pausing fires the poll that was due. Each step waits until the page has read its last reply: the
    // core has logged that request by then, and a poll that fell due while it was unread would join it.
    await pauseClock(page);
    await repliesRead(page, statusPath);
    const start = await polls();
    for (const step of [1, 2]) {
      await page.clock.runFor(1000);
      await repliesRead(page, statusPath);
      expect(await polls()).toBe(start + step);
    }

    const wake = page.getByTestId("hardware-switch-wakeOnMotion");
    expect(await wake.isChecked()).toBe(true);
    await wake.click();
    await expect
      .poll(async () => (await requestsTo(browser, "/api/v1/vision/settings")).map((entry) => [entry.method, entry.body]))
      .toEqual([["PATCH", { wakeOnMotion: false }]]);
    // The query library hands results over on a zero-delay timer, which the paused clock must let through.
    await expect
      .poll(async () => {
        await page.clock.runFor(10);
        return wake.isChecked();
      })
      .toBe(false);

    await goInside(page, "/parents");
    // The hardware page stays until the parent home has loaded and replaced it; revealing it takes the paused clock's timers.
    await expect
      .poll(async () => {
        await page.clock.runFor(10);
        return page.getByTestId("parent-logout-button").isVisible();
      })
      .toBe(true);
    // A poll that fell due on the way out has reached the core once its reply is read.
    await repliesRead(page, statusPath);
    const afterLeaving = await polls();
    const sentBefore = (await pageFetches(page, statusPath)).started;
    await page.clock.runFor(3000);
    // A poll starts inside the timer that runs it, so the page's own record shows it at once.
    expect((await pageFetches(page, statusPath)).started).toBe(sentBefore);
    expect(await polls()).toBe(afterLeaving);
  });
});
