import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

// Unit tests place and print dates in the family's usual zone, the one whose
// DST changes the tests include; set before the test workers start.
process.env.TZ = "Europe/Berlin";

export default defineConfig({
  // Relative asset addresses: the same build is served from the kiosk's own
  // scheme and under /f/<name>/.
  base: "./",
  plugins: [react(), tailwindcss()],
  server: { host: "127.0.0.1", port: 1420, strictPort: true },
  build: { outDir: "dist", emptyOutDir: true },
  test: {
    include: ["src/**/*.test.{ts,tsx}"],
    environment: "node",
    // Ceilings, not waits: every test waits for conditions, and on a machine busy with other builds rendering
    // a page (or loading it lazily) can take many times as long as alone. Testing Library's own ceiling is set
    // in the setup file.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    setupFiles: ["src/testing/unitSetup.ts"],
    // The avatar package imports directories, which Node itself refuses: let Vite resolve it.
    server: { deps: { inline: ["@vierweb/avataaars"] } },
  },
});
