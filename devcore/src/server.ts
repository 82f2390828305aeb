import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';

import type { TestSwitches } from './config.ts';

export interface CoreServerOptions {
  version: string;
  testSwitches: TestSwitches;
}

function sendJson(response: ServerResponse, status: number, body: unknown): void {
  const text = JSON.stringify(body);
  response.writeHead(status, { 'content-type': 'application/json; charset=utf-8', 'content-length': Buffer.byteLength(text) });
  response.end(text);
}

export function createCoreServer(options: CoreServerOptions): Server {
  const startedAt = Date.now();
  return createServer((request: IncomingMessage, response: ServerResponse) => {
    const path = new URL(request.url ?? '/', 'http://127.0.0.1').pathname;
    if (request.method === 'GET' && path === '/api/v1/health') {
      const healthy = Date.now() - startedAt >= options.testSwitches.unhealthyMs;
      sendJson(response, healthy ? 200 : 503, { status: healthy ? 'ok' : 'starting', version: options.version });
      return;
    }
    sendJson(response, 404, { error: { code: 'NOT_FOUND', message: 'Not found', details: null } });
  });
}
