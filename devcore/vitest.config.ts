import { defineConfig } from "vitest/config";

export default defineConfig({
  // Several tests start the core as a process of its own; under a loaded
  // machine its start alone can take seconds.
  test: { include: ["test/**/*.test.ts"], testTimeout: 20_000, hookTimeout: 30_000 },
});
