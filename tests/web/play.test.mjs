// Plays the web build in Debian's chromium as a player would: with the mouse, then with a finger on
// a phone's portrait screen. The game is read through its state hook (app/web/StateHook.h).
// Run by scripts/web test, which builds the page first; CHAINFALL_WEB_SITE names its folder.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { siteHandler } from '../../app/web/serve.mjs';
import { decodePng } from './png.mjs';

const site = path.resolve(process.env.CHAINFALL_WEB_SITE ?? '../../build-web');
const shots = path.join(site, 'test-shots');
const build = fs.readFileSync(path.join(site, 'build.txt'), 'utf8').trim();
// A sample level whose two top rows lie ready chains; a chain of three scores 3 × 10 points.
const level = 'index.html?level=levels/rules-moves-6x6.json&seed=7';

// The page's own server; while `offline` is set it drops every connection, as a dead network would.
let server, origin, browser, offline = false;
const requests = [];

before(async () => {
  const handler = siteHandler(site);
  server = http.createServer((request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    response.on('finish', () => requests.push({ url: request.url, accept: request.headers['accept-encoding'],
                                               encoding: response.getHeader('content-encoding') }));
    handler(request, response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page whose script errors fail the test, with the game's log kept for the report.
async function open(context, url) {
  const page = await context.newPage();
  page.log = [];
  page.on('console', (message) => page.log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.log.push(`page error: ${error.message}`));
  await page.goto(origin + url);
  return page;
}

async function state(page) {
  return page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun ? JSON.parse(Module.ccall('chainfall_state', 'string')) : null);
}

async function until(page, what, accept, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && accept(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what} within ${seconds} s; last state ${JSON.stringify(last)?.slice(0, 400)}\n` +
              `page log:\n${page.log.slice(-30).join('\n')}`);
}

const playable = (s) => s.gameState === 1 && s.canMove && s.settled;

// Three cells of one colour, each beside the one before (a side, so any square board takes it).
function chainOfThree(board) {
  const cell = (x, y) => board.cells.find((c) => c.x === x && c.y === y);
  const sides = [[1, 0], [-1, 0], [0, 1], [0, -1]];
  for (const first of board.cells) {
    for (const [dx, dy] of sides) {
      const second = cell(first.x + dx, first.y + dy);
      if (!second || second.colour !== first.colour) continue;
      for (const [ex, ey] of sides) {
        const third = cell(second.x + ex, second.y + ey);
        if (third && third !== first && third.colour === first.colour) return [first, second, third];
      }
    }
  }
  return null;
}

// The page point (CSS pixels) over a canvas pixel the hook names.
async function pagePoint(page, s, [x, y]) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x * box.width) / s.canvas.width, y: box.y + (y * box.height) / s.canvas.height };
}

async function dragWithMouse(page, s, chain) {
  const points = [];
  for (const c of chain) points.push(await pagePoint(page, s, c.canvas));
  await page.mouse.move(points[0].x, points[0].y);
  await page.mouse.down();
  for (const p of points.slice(1)) await page.mouse.move(p.x, p.y, { steps: 10 });
  await page.mouse.up();
}

test('the page opens the whole game at its launch screen, then the main menu with its ads', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, 'index.html?seed=3');
  const launch = await until(page, 'ten frames', (s) => s.frames > 10);
  assert.equal(launch.scene.buildIndex, 0, 'the launch screen is build index 0');
  const menu = await until(page, 'the main menu', (s) => s.scene.name === 'Start', 20);
  assert.equal(menu.store.landauvaogame, 1, 'the first launch was set up');
  assert.equal(menu.store.Coins, 500);
  // The ad network answers its first loads a second later, on the page's one thread.
  await page.waitForTimeout(2000);
  const later = await state(page);
  assert.ok(later.frames >= menu.frames && later.resting, 'the page rests once the ads have answered');
  // Turned to landscape, the window follows the page and the game keeps a portrait screen in its middle.
  await page.setViewportSize({ width: 960, height: 540 });
  const turned = await until(page, 'the window resized with the page', (s) => s.canvas.width === 960);
  assert.deepEqual(turned.screen, { left: 277, top: 0, width: 405, height: 540 });
  assert.deepEqual(page.log.filter((line) => /page error|abort/i.test(line)), []);
  // The game's log reaches the console at its own level.
  assert.ok(page.log.some((line) => line.startsWith('info: [info] video: ')), page.log.slice(0, 5).join('\n'));
  assert.deepEqual(page.log.filter((line) => /^(warning|error): \[info\]|^(info|error): \[warning\]/.test(line)), []);
  await context.close();
});

function get(pathAndQuery, accept) {
  const headers = accept === undefined ? {} : { 'accept-encoding': accept };
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port: server.address().port, path: pathAndQuery, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

test('the server sends each file compressed as the browser asks, and lets it keep this build\'s files', async () => {
  const raw = fs.readFileSync(path.join(site, 'chainfall.wasm'));
  const same = (body) => body;
  for (const [accept, encoding, decode] of [
    ['gzip, deflate, br', 'br', zlib.brotliDecompressSync],
    ['gzip, deflate', 'gzip', zlib.gunzipSync],
    ['br;q=0, gzip;q=0.8', 'gzip', zlib.gunzipSync],
    ['identity', undefined, same],
    [undefined, undefined, same],
  ]) {
    const answer = await get(`/chainfall.wasm?v=${build}`, accept);
    assert.equal(answer.status, 200);
    assert.equal(answer.headers['content-encoding'], encoding, `Accept-Encoding: ${accept}`);
    assert.equal(answer.headers['content-type'], 'application/wasm');
    assert.ok(decode(answer.body).equals(raw), `${accept}: the module's own bytes`);
    if (encoding) assert.ok(answer.body.length < 0.6 * raw.length, `${encoding} is smaller`);
  }
  // This build's files, by the name the page asks for them under, are kept for good; the rest is
  // asked again each time, so a new build shows at once.
  assert.match((await get(`/chainfall.data?v=${build}`)).headers['cache-control'], /immutable/);
  for (const other of ['/chainfall.data?v=0123', '/', '/index.html', '/service-worker.js'])
    assert.equal((await get(other)).headers['cache-control'], 'no-cache', other);
  for (const outside of ['/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2fetc%2fpasswd', '/no-such-file', '/%E0%A4%A'])
    assert.ok([400, 404].includes((await get(outside)).status), outside);

  // The browser takes the big files compressed.
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const before = requests.length;
  const seen = await open(context, 'index.html?seed=3');
  await until(seen, 'ten frames', (s) => s.frames > 10);
  const big = requests.slice(before).filter((r) => /chainfall\.(wasm|data)\?v=/.test(r.url));
  assert.equal(big.length, 2, JSON.stringify(requests.slice(before)));
  for (const r of big) assert.ok(['br', 'gzip'].includes(r.encoding), `${r.url} came as ${r.encoding} (${r.accept})`);
  await context.close();
});

test('a mouse chain scores and is drawn in a wide window; the won level is still won after a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await open(context, level);
  const start = await until(page, 'the board in play', playable);
  // The window is wider than any portrait screen: the game lays out on a 3:4 screen in its middle.
  assert.deepEqual(start.canvas, { width: 1280, height: 720 });
  assert.deepEqual(start.screen, { left: 370, top: 0, width: 540, height: 720 });
  assert.equal(start.moves, 0);
  assert.equal(start.score, 0);
  const chain = chainOfThree(start.board);
  assert.ok(chain, 'the level lays ready chains');

  // The picture is the board the hook describes: cells of one colour look alike, colours differ.
  const picture = decodePng(await page.locator('#canvas').screenshot({ path: path.join(shots, 'board.png') }));
  const scale = picture.width / start.canvas.width;
  const looks = new Map();
  for (const c of start.board.cells) {
    const rgb = picture.at(c.canvas[0] * scale, c.canvas[1] * scale).slice(0, 3).join(',');
    looks.set(c.colour, [...(looks.get(c.colour) ?? []), rgb]);
  }
  const usual = [...looks.values()].map((seen) => seen.sort((a, b) =>
    seen.filter((v) => v === b).length - seen.filter((v) => v === a).length)[0]);
  assert.equal(new Set(usual).size, looks.size, `each colour has a look of its own: ${usual.join(' | ')}`);

  await dragWithMouse(page, start, chain);
  const moved = await until(page, 'the chain counted as a move', (s) => s.moves === 1);
  assert.equal(moved.score, 3 * 10, 'three pieces of 10 points');
  await page.locator('#canvas').screenshot({ path: path.join(shots, 'after-chain.png') });

  // Play on until the level is won and its progress saved into the browser.
  const won = await (async () => {
    for (let i = 0; i < 12; i++) {
      const s = await until(page, 'the board ready again, or the level won',
                            (s) => s.store.TotalLevelOpen >= 2 || (playable(s) && s.moves === i + 1), 60);
      if (s.store.TotalLevelOpen >= 2) return s;
      await dragWithMouse(page, s, chainOfThree(s.board));
      await until(page, 'the next chain counted', (t) => t.moves === i + 2 || t.store.TotalLevelOpen >= 2);
    }
    assert.fail('the level was not won in its twelve moves');
  })();
  assert.ok(won.store.Level1 >= 1, 'stars for level 1');
  await page.waitForFunction(() => !Module.chainfallSaving && Module.chainfallSaveErrors === 0);
  // The service worker keeps the page once it has it, and then answers for it.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });

  // With the network gone, the page comes back from what the worker kept, progress and all.
  offline = true;
  await context.setOffline(true);
  try {
    await page.reload();
    const again = await until(page, 'the board in play again, offline', playable);
    assert.equal(again.store.TotalLevelOpen, won.store.TotalLevelOpen, 'level 2 is still open');
    assert.equal(again.store.Level1, won.store.Level1, 'the stars are still there');
    await dragWithMouse(page, again, chainOfThree(again.board));
    const played = await until(page, 'a chain played offline', (s) => s.moves === 1);
    assert.equal(played.score, 3 * 10);
  } finally {
    offline = false;
    await context.setOffline(false);
  }
  await context.close();
});

test('a finger swipe makes a chain on a phone held upright, starts the sound, and the page neither scrolls nor zooms', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await open(context, level);
  const start = await until(page, 'the board in play', playable);
  // A phone held upright is a portrait screen already: the game takes the whole page, no bars.
  assert.deepEqual(await page.locator('#canvas').boundingBox(), { x: 0, y: 0, width: 390, height: 844 });
  assert.deepEqual(start.screen, { left: 0, top: 0, ...start.canvas });

  const chain = chainOfThree(start.board);
  const points = [];
  for (const c of chain) points.push(await pagePoint(page, start, c.canvas));
  // A phone holds the sound until a gesture, and the finger's lift is one, its landing not. The
  // browser driven here takes every input it is sent as a gesture, so the page gets a phone's rule:
  // the sound is held, and resuming it works only from an event that activates the page.
  const sound = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await page.evaluate(async () => {
    await Module.SDL2.audioContext.suspend();
    const resume = AudioContext.prototype.resume;
    const gesture = (e) => e && (['keydown', 'mousedown', 'touchend', 'click'].includes(e.type) ||
                                 (e.type === 'pointerup' && e.pointerType !== 'mouse'));
    AudioContext.prototype.resume = function () {
      return gesture(window.event) ? resume.call(this) : new Promise(() => {});  // held, as a browser does
    };
  });
  assert.equal(await sound(), 'suspended');
  const cdp = await context.newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [],
  });
  await touch('touchStart', points[0]);
  for (let i = 1; i < points.length; i++)
    for (let step = 1; step <= 10; step++) {
      const a = points[i - 1], b = points[i];
      await touch('touchMove', { x: a.x + ((b.x - a.x) * step) / 10, y: a.y + ((b.y - a.y) * step) / 10 });
    }
  await touch('touchEnd');
  const moved = await until(page, 'the swipe counted as a move', (s) => s.moves === 1);
  assert.equal(moved.score, 3 * 10);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
    .catch(() => assert.fail(`the sound did not start on the finger's lift: ${JSON.stringify(page.log.slice(-5))}`));
  await page.screenshot({ path: path.join(shots, 'phone.png') });
  const view = await page.evaluate(() => ({
    scrollX, scrollY, scale: visualViewport.scale,
    wide: document.documentElement.scrollWidth, tall: document.documentElement.scrollHeight,
  }));
  assert.deepEqual(view, { scrollX: 0, scrollY: 0, scale: 1, wide: 390, tall: 844 });
  await context.close();
});

// Resting, with nothing due for longer than the test waits (the daily reward's countdown has steps
// of six minutes).
const restingForInput = (s) => s.resting && (s.idle === null || s.idle > 40);

test('a level and the main menu left alone run no frame once the hint has rested, and a touch wakes them', async () => {
  const watch = async (url, what, ready) => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await open(context, url);
    await until(page, what, ready, 40);
    return { context, page };
  };
  const [play, menu] = await Promise.all([watch(level, 'the board in play', playable),
                                          watch('index.html?seed=3', 'the main menu', (s) => s.scene.name === 'Start')]);
  // The hint comes 5 s after the board settles and rests after three pulses of 2 s.
  const rested = await Promise.all([until(play.page, 'the level resting until input', restingForInput, 30),
                                    until(menu.page, 'the menu resting until input', restingForInput, 30)]);
  await play.page.waitForTimeout(30000);
  const later = await Promise.all([state(play.page), state(menu.page)]);
  for (const [i, what] of ['the level', 'the main menu'].entries()) {
    assert.equal(later[i].frames, rested[i].frames, `${what} ran frames while left alone`);
    assert.equal(later[i].painted, rested[i].painted, `${what} painted while left alone`);
  }
  // The player comes back: the first touch is heard and the chain plays.
  await dragWithMouse(play.page, later[0], chainOfThree(later[0].board));
  const moved = await until(play.page, 'the chain after the rest counted', (s) => s.moves === 1);
  assert.equal(moved.score, 3 * 10);
  await Promise.all([play.context.close(), menu.context.close()]);
});

test('on a phone with a notch and a home bar the game stays inside the safe area', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  page.log = [];
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await page.goto(origin + level);
  const s = await until(page, 'the board in play', playable);
  // The canvas, and with it the top bar and the banner strip, sits between the insets.
  assert.deepEqual(await page.locator('#canvas').boundingBox(), { x: 0, y: 47, width: 390, height: 763 });
  assert.deepEqual(s.canvas, { width: 780, height: 1526 });
  const shot = decodePng(await page.screenshot({ path: path.join(shots, 'safe-area.png') }));
  for (const y of [10, 40, 2 * 844 - 30]) assert.deepEqual(shot.at(390, y).slice(0, 3), [16, 16, 24], `row ${y} is the page`);
  assert.notDeepEqual(shot.at(390, 2 * 47 + 4).slice(0, 3), [16, 16, 24], 'the game begins under the inset');
  await context.close();
});

test('the page installs to a home screen: a manifest and icons drawn at phone sizes', async () => {
  const manifest = JSON.parse((await get('/manifest.webmanifest')).body);
  assert.equal(manifest.name, 'Chainfall');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const answer = await get('/' + icon.src);
    assert.equal(answer.headers['content-type'], 'image/png');
    const png = decodePng(answer.body);
    const side = Number(icon.sizes.split('x')[0]);
    assert.deepEqual([png.width, png.height], [side, side]);
    // Opaque to its corners, since a launcher masks it to its own shape.
    for (const [x, y] of [[0, 0], [side - 1, 0], [0, side - 1], [side - 1, side - 1]]) assert.equal(png.at(x, y)[3], 255);
  }
});

// Where a shown button of that name is tapped, as a canvas pixel; null while none can be.
async function buttonAt(page, name) {
  const at = await page.evaluate((n) => JSON.parse(Module.ccall('chainfall_button', 'string', ['string'], [n])), name);
  return at && at.canvas ? at.canvas : null;
}

async function clickButton(page, name) {
  const end = Date.now() + 20000;
  let at = null;
  while (!(at = await buttonAt(page, name)) && Date.now() < end) await page.waitForTimeout(100);
  assert.ok(at, `the button ${name} within 20 s\npage log:\n${page.log.slice(-20).join('\n')}`);
  const s = await state(page);
  const p = await pagePoint(page, s, at);
  await page.mouse.click(p.x, p.y);
  await page.waitForTimeout(200);
}

// The page hidden (another tab in front) and shown again, as the browser tells it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('the menu\'s close button says goodbye and play goes on; a page hidden and shown again shows an app-open ad', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await open(context, 'index.html?seed=3');
  await until(page, 'the main menu', (s) => s.scene.name === 'Start', 20);
  await clickButton(page, 'Privacy Toggle');
  await clickButton(page, 'Accept Button');
  await clickButton(page, 'Back Button');
  const goodbye = await state(page);
  assert.ok(await buttonAt(page, 'Play On Button'), 'the goodbye card is up');
  assert.equal(await buttonAt(page, 'Play Button'), null, 'the card lies over the menu');
  await page.waitForTimeout(500);
  // The page runs on: it still runs frames, or rests waiting for input, as a page does when still.
  const after = await state(page);
  assert.ok(after.frames > goodbye.frames + 10 || after.resting, 'the page runs on');
  await page.locator('#canvas').screenshot({ path: path.join(shots, 'goodbye.png') });
  await clickButton(page, 'Play On Button');
  await clickButton(page, 'Play Button');
  assert.ok(await buttonAt(page, 'Maps 1 Button'), 'PLAY leads to the worlds');

  // The app-open ad loaded a second after the menu came; it shows when the page comes back.
  await setHidden(page, true);
  await page.waitForTimeout(300);
  await setHidden(page, false);
  await until(page, 'the app-open ad on the return', (s) => s.ad === 'AppOpen', 5);
  assert.ok(page.log.some((line) => line.includes('App State is Background')), page.log.slice(-20).join('\n'));
  assert.deepEqual(page.log.filter((line) => /page error|abort/i.test(line)), []);
  await context.close();
});
