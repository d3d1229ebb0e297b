// The first visit over a slow phone link: the page served as scripts/web serve serves it, the
// network throttled through the Chrome DevTools Protocol to 1.6 Mbit/s down, 750 kbit/s up and
// 150 ms of latency, an empty cache; the time from the start of the navigation to the first frame
// the game paints (the launch screen), with the compression the browser asks for and without.
// Run by scripts/web bench; CHAINFALL_WEB_SITE names the built page.
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { siteHandler } from '../../app/web/serve.mjs';

const site = path.resolve(process.env.CHAINFALL_WEB_SITE ?? '../../build-web');
const encodings = [];
const handler = siteHandler(site);
const server = http.createServer((request, response) => {
  response.on('finish', () => encodings.push(`${path.basename(request.url.split('?')[0])}: ${response.getHeader('content-encoding') ?? 'none'}`));
  handler(request, response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });

async function firstFrame(acceptEncoding) {
  encodings.length = 0;
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
  });
  if (acceptEncoding) await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': acceptEncoding } });
  const shown = new Set();
  const start = Date.now();
  await page.goto(origin + 'index.html?seed=3', { waitUntil: 'commit' });
  for (;;) {
    const seen = await page.evaluate(() => ({
      painted: typeof Module !== 'undefined' && Module.calledRun ? JSON.parse(Module.ccall('chainfall_state', 'string')).painted : 0,
      text: document.getElementById('message')?.textContent ?? '',
    }));
    shown.add(seen.text);
    if (seen.painted > 0) break;
    if (Date.now() - start > 120000) throw new Error('no frame in 120 s');
    await page.waitForTimeout(50);
  }
  const seconds = (Date.now() - start) / 1000;
  await context.close();
  return { seconds, shown: [...shown].filter(Boolean), sent: [...new Set(encodings)].filter((e) => /wasm|data|js:/.test(e)) };
}

for (const [what, accept] of [['as the browser asks', null], ['uncompressed', 'identity']]) {
  const { seconds, shown, sent } = await firstFrame(accept);
  console.log(`first frame over 1.6 Mbit/s, 150 ms, ${what}: ${seconds.toFixed(1)} s (${sent.join(', ')})`);
  console.log(`  loading text shown: ${shown.slice(0, 4).join(' | ')} … ${shown.slice(-2).join(' | ')}`);
}
await browser.close();
server.close();
