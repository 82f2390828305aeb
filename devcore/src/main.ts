import { writeFileAtomic } from "./atomicFile.ts";
import { readConfig } from "./config.ts";
import { listen } from "./listen.ts";
import { log } from "./log.ts";
import { demoFamily } from "./seed/demoFamily.ts";
import { createCoreServer } from "./server.ts";

const VERSION = "0.6.7-devcore";

const config = readConfig();
const { server } = createCoreServer({
  version: VERSION,
  config,
  seed: () => demoFamily(),
  logRequests: true,
  onRestartRequested: () => {
    log("warn", "devcore restarting on request");
    // The supervisor starts the core again once it has ended.
    process.stdout.write("", () => process.exit(0));
  },
});
const port = await listen(server, config.portMode, config.port);
const httpUrl = `http://127.0.0.1:${port}`;
log("info", "devcore listening", { httpUrl, portMode: config.portMode, testControls: config.testSwitches.testControls });

const switches = config.testSwitches;
if (switches.awkwardOutput) {
  process.stdout.write(Buffer.from([0x62, 0x61, 0x64, 0x20, 0xff, 0xfe, 0x20, 0x75, 0x74, 0x66, 0x0a]));
  process.stdout.write("x".repeat(2 * 1024 * 1024) + "\n");
  process.stderr.write("plain text on standard error\n");
}

setTimeout(() => {
  if (config.readyFile) {
    writeFileAtomic(
      config.readyFile,
      JSON.stringify({ pid: process.pid, httpUrl, wsUrl: `ws://127.0.0.1:${port}`, port, version: VERSION }),
    );
  }
  log("info", "devcore ready", { readyFile: config.readyFile ?? null });
}, switches.readyDelayMs);

if (switches.exitAfterMs !== undefined) {
  setTimeout(() => {
    log("warn", "devcore exiting on request", { status: switches.exitStatus });
    // Exit only once standard output has drained, or the tail of it is lost.
    process.stdout.write("", () => process.exit(switches.exitStatus));
  }, switches.exitAfterMs);
}
