// A core killed at any moment comes back with everything it had answered;
// what it keeps on disk holds no secret in the clear.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { afterEach, describe, expect, it } from "vitest";

import { createCoreClient } from "../../web/src/api/index.js";
import { killCores, readyRecord, startCore } from "./support/process.ts";
import { startInProcess } from "./support/inProcess.ts";

afterEach(killCores);

describe("persistence", () => {
  it("keeps data and sessions across a kill", async () => {
    const first = startCore({});
    const client = createCoreClient({ baseUrl: `${(await readyRecord(first)).httpUrl}/api/v1` });
    const { sessionToken } = await client.loginAccount({ userId: "user-jonas", pin: "5678" });
    const task = await client.createTask({ title: "Keller aufräumen", assigneeIds: ["user-ben"] }, sessionToken!);
    first.child.kill("SIGKILL");
    await first.exited;

    const stored = readFileSync(join(first.dir, "data", "devcore-state.json"), "utf8");
    expect(stored).not.toContain(sessionToken!);
    expect(stored).not.toMatch(/"pin":/);
    expect(JSON.parse(stored).users[0].pinHash).toMatch(/^scrypt\$/);

    const second = startCore({}, first.dir);
    const again = createCoreClient({ baseUrl: `${(await readyRecord(second)).httpUrl}/api/v1` });
    expect((await again.getTask(task.id)).titleSnapshot).toBe("Keller aufräumen");
    expect(await again.getSession(sessionToken)).toEqual({ parentAuthenticated: true, parentUserId: "user-jonas" });
  });

  it("sets an unreadable state file aside instead of overwriting it", async () => {
    const core = await startInProcess();
    const file = join(core.config.dataDir, "devcore-state.json");
    await core.close();
    writeFileSync(file, "{ not json");
    const restarted = await startInProcess({}, join(core.config.dataDir, ".."));
    try {
      expect(restarted.app.state.family?.id).toBe("fam-berger");
      const aside = (await import("node:fs")).readdirSync(core.config.dataDir).filter((name) => name.includes("unreadable"));
      expect(aside).toHaveLength(1);
      expect(readFileSync(join(core.config.dataDir, aside[0]), "utf8")).toBe("{ not json");
    } finally {
      await restarted.close();
    }
  });
});
