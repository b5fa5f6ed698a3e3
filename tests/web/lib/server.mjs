// A static web server for the phone build's folder, as any host would serve it: the right types (WebAssembly must
// come as application/wasm to be compiled while it downloads), gzip for whoever asks for it, and no caching of the
// page's own files by the browser without asking (the service worker keeps the offline copy), but an entity tag on
// each, so that asking again for an unchanged file costs a 304 and no body; and the headers a host should add. It
// counts the bytes it sends, for the transfer-size benchmark.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createHash } from 'node:crypto';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};

// Serves `root` on `host`:`port` (0 picks a free port). Resolves to { url, port, close(), sent, requests }.
export async function serve(root, { host = '127.0.0.1', port = 0, quiet = true } = {}) {
  const gzipped = new Map();
  const stats = { sent: 0, requests: [] };
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== normalize(root) && !file.startsWith(normalize(root) + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      let body = await readFile(file);
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const digest = createHash('sha1').update(body).digest('base64url');
      const tag = `"${digest}${gzip ? '-gzip' : ''}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
        // What the README asks of a host beside the page's own policy: the game runs with them.
        'X-Content-Type-Options': 'nosniff',
        'Referrer-Policy': 'no-referrer',
        'Content-Security-Policy': "frame-ancestors 'none'",
      };
      if ((req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(tag)) {
        res.writeHead(304, headers);
        res.end();
        stats.requests.push({ path, bytes: 0, status: 304 });
        return;
      }
      if (gzip) {
        if (!gzipped.has(digest)) gzipped.set(digest, gzipSync(body, { level: 9 }));
        body = gzipped.get(digest);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      stats.sent += body.length;
      stats.requests.push({ path, bytes: body.length });
      if (!quiet) console.log(`${req.method} ${path} ${body.length}`);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(String(e.code || e.message));
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const actual = server.address().port;
  return {
    url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${actual}/`,
    port: actual,
    stats,
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(() => resolve()); }),
  };
}
