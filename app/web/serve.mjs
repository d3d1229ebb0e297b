// Serves the built page (scripts/web serve): each file compressed the best way the browser takes
// (brotli, then gzip, from the copies scripts/web build writes beside it), and the files asked for
// under this build's name (?v=…, see index.html) kept by the browser for good, the rest checked
// again each time.
//   node app/web/serve.mjs FOLDER [PORT]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings the browser accepts, by the request's Accept-Encoding (a q of 0 refuses one).
function accepted(header = '') {
  const ok = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

// A request handler for the site in `folder`.
export function siteHandler(folder) {
  const root = path.resolve(folder);
  return (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const url = new URL(request.url, 'http://localhost');
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const offered = accepted(request.headers['accept-encoding']);
    let sent = file, encoding = null;
    // A copy older than its file is from an earlier build and is not sent.
    const fresh = (copy) => fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= fs.statSync(file).mtimeMs;
    for (const [name, suffix] of encodings) {
      if (offered.has(name) && fresh(file + suffix)) {
        sent = file + suffix;
        encoding = name;
        break;
      }
    }
    const stat = fs.statSync(sent);
    const build = fs.existsSync(path.join(root, 'build.txt')) ? fs.readFileSync(path.join(root, 'build.txt'), 'utf8').trim() : '';
    const headers = {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': stat.size,
      Vary: 'Accept-Encoding',
      'Cache-Control': build && url.searchParams.get('v') === build ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`,
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (request.headers['if-none-match'] === headers.ETag) {
      response.writeHead(304, { ETag: headers.ETag, 'Cache-Control': headers['Cache-Control'], Vary: headers.Vary }).end();
      return;
    }
    for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
    response.writeHead(200);
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(sent).pipe(response);
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [folder, port = '8765'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  http.createServer(siteHandler(folder)).listen(Number(port), '127.0.0.1', () => {
    console.log(`web: http://127.0.0.1:${port}/ (Ctrl-C stops)`);
  });
}
