// The browser tests: the built web UI in Debian's Chromium against the
// stand-in core. One file at a time, since they share that core.
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["browser-tests/**/*.test.ts"],
    environment: "node",
    globalSetup: ["browser-tests/globalSetup.ts"],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 90_000,
    // Conditions in the page, on a machine that may be busy with other builds.
    expect: { poll: { timeout: 15_000, interval: 50 } },
  },
});
