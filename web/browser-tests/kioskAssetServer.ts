// Serves a build the way tovena-kiosk answers its own scheme: the exact path,
// then path + ".html", then path + "/index.html", else the start page. No
// runtime configuration is offered here, as in a browser outside /f/<name>/.
import { existsSync, readFileSync, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { extname, join, normalize } from "node:path";

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
};

function lookup(root: string, requestPath: string): string {
  let key = decodeURIComponent(requestPath).replace(/\/$/, "").replace(/^\//, "");
  if (key === "") key = "index.html";
  const file = (relative: string) => {
    const candidate = normalize(join(root, relative));
    return candidate.startsWith(root) && existsSync(candidate) && statSync(candidate).isFile() ? candidate : null;
  };
  return file(key) ?? file(`${key}.html`) ?? file(`${key}/index.html`) ?? join(root, "index.html");
}

export async function startKioskAssetServer(root: string): Promise<{ origin: string; close(): Promise<void> }> {
  const server: Server = createServer((request, response) => {
    const path = lookup(root, new URL(request.url ?? "/", "http://localhost").pathname);
    response.writeHead(200, { "content-type": TYPES[extname(path)] ?? "application/octet-stream" });
    response.end(readFileSync(path));
  });
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  const address = server.address();
  const port = typeof address === "object" && address ? address.port : 0;
  return {
    origin: `http://localhost:${port}`,
    close: () =>
      new Promise((done) => {
        server.close(() => done());
        // The browser keeps its connections open; they must not hold the close up.
        server.closeAllConnections();
      }),
  };
}
