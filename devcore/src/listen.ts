import type { Server } from "node:http";

import type { PortMode } from "./config.ts";

function listenOnce(server: Server, port: number): Promise<number> {
  return new Promise((resolve, reject) => {
    const onError = (error: Error) => {
      server.off("listening", onListening);
      reject(error);
    };
    const onListening = () => {
      server.off("error", onError);
      const address = server.address();
      resolve(typeof address === "object" && address ? address.port : port);
    };
    server.once("error", onError);
    server.once("listening", onListening);
    server.listen(port, "127.0.0.1");
  });
}

// The core only ever listens on the loopback address. With the preferred mode
// a taken port falls back to one the system picks.
export async function listen(server: Server, mode: PortMode, port: number): Promise<number> {
  try {
    return await listenOnce(server, port);
  } catch (error) {
    const code = (error as NodeJS.ErrnoException).code;
    if (mode === "preferred_with_fallback" && code === "EADDRINUSE") return listenOnce(server, 0);
    throw error;
  }
}
