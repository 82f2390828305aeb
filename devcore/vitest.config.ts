import { defineConfig } from "vitest/config";

export default defineConfig({
  // Ceilings, not waits: several tests start the core as a process of its own
  // and wait for its ready file, and on a machine busy with other builds one
  // start alone can take twenty seconds and more.
  test: { include: ["test/**/*.test.ts"], testTimeout: 120_000, hookTimeout: 120_000 },
});
