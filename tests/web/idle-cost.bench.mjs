// What a page left alone costs: the share of a core the page's tasks take (Chrome DevTools
// Protocol, Performance.getMetrics' TaskDuration), measured over 30 s after the first 20 s (the
// level's hint has pulsed and rested by then), for a level and for the main menu.
// Run by scripts/web bench; CHAINFALL_WEB_SITE names the built page.
//   node idle-cost.bench.mjs [SECONDS]
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { siteHandler } from '../../app/web/serve.mjs';

const site = path.resolve(process.env.CHAINFALL_WEB_SITE ?? '../../build-web');
const seconds = Number(process.argv[2] ?? 30);
const settle = 20;
const pages = [
  ['a level left alone', 'index.html?level=levels/rules-moves-6x6.json&seed=7'],
  ['the main menu left alone', 'index.html?seed=3'],
];

const server = http.createServer(siteHandler(site));
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('chainfall_state', 'string')));

async function measure([what, url]) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  await page.goto(origin + url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 30000 });
  if (url.includes('seed=3')) await page.waitForFunction(() => JSON.parse(Module.ccall('chainfall_state', 'string')).scene.name === 'Start', null, { timeout: 30000 });
  await page.waitForTimeout(settle * 1000);
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metrics(), sa = await state(page);
  await page.waitForTimeout(seconds * 1000);
  const b = await metrics(), sb = await state(page);
  const wall = b.Timestamp - a.Timestamp;
  const share = (100 * (b.TaskDuration - a.TaskDuration)) / wall;
  console.log(`${what}: ${share.toFixed(2)} % of a core in page tasks over ${wall.toFixed(1)} s ` +
              `(${((sb.frames - sa.frames) / wall).toFixed(1)} frames run and ${((sb.painted - sa.painted) / wall).toFixed(1)} ` +
              `painted a second; scene ${sb.scene.name})`);
  await context.close();
}

// Both at once: each is its own page, and the figures are the page's own tasks.
for (const p of pages.filter((p) => !process.env.ONLY || p[0].includes(process.env.ONLY))) await measure(p);
await browser.close();
server.close();
