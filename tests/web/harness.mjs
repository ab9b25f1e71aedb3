// What the browser test and the measurements share: the build's server, Debian's Chromium on a
// fresh profile, the game page with its hooks, fingers and the mouse, and pixels of the canvas.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { decodePng } from './png.mjs';
import { serveFolder } from './server.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(HERE, '..', '..');
export const BUILD = process.env.HOLEWAY_WEB_BUILD || path.join(ROOT, 'build-web');
export const CHROMIUM = process.env.HOLEWAY_CHROMIUM || '/usr/bin/chromium';
const PROBE = fs.readFileSync(path.join(HERE, 'frame-probe.js'), 'utf8');

// Phone screens in CSS pixels: upright, and on its side (16:9, the shape of the screen the
// recorded solutions were made on, which is 1280 x 720 at a pixel ratio of 2).
export const PHONE_UPRIGHT = { width: 360, height: 640 };
export const PHONE_SIDEWAYS = { width: 640, height: 360 };

export function serveBuild() {
  if (!fs.existsSync(path.join(BUILD, 'holeway.html')))
    throw new Error(`${BUILD}/holeway.html is missing: build it with scripts/web`);
  return serveFolder(BUILD);
}

// Chromium on a new profile in a temporary folder, as a phone: touch, a pixel ratio of 2. The
// profile (and with it the page's stored save) lives until close(). `probe` puts the frame
// probe (frame-probe.js) into every page, for measurements, `probeGl` has it time the WebGL
// calls too; `scale` is the pixel ratio.
export async function launchPhone(viewport = PHONE_UPRIGHT, { probe = false, probeGl = false, scale = 2 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'holeway-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    viewport,
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
    timeout: 30_000,
    args: ['--no-first-run', '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
  });
  context.setDefaultTimeout(30_000);
  if (probeGl) await context.addInitScript({ content: 'window.__frameProbeTimesGl = true;' });
  if (probe || probeGl) await context.addInitScript({ content: PROBE });
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  // Chromium's own GL performance notes say nothing about the game.
  page.on('console', (m) => {
    if (!m.text().includes('GL Driver Message')) log.push(m.text());
  });
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  // Everything the page asked for and did not get, as "status address".
  const missing = [];
  page.on('response', (r) => {
    if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`);
  });
  page.on('requestfailed', (r) => missing.push(`failed ${r.url()}`));
  return {
    context,
    page,
    log,
    missing,
    async close() {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Polls `read` (in node) until it returns a truthy value; throws `what` after `ms`.
export async function until(what, ms, read, everyMs = 100) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await read();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

// The canvas's size in device pixels and on the page in CSS pixels.
export function canvasSize(phone) {
  return phone.page.evaluate(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
}

// What the page tells about the game (window.holeway, docs/web.md): ready, frames, level, scene,
// result, saves, syncing, saveError, error; null before the page set it up.
export function gameState(phone) {
  return phone.page.evaluate(() => (window.holeway ? JSON.parse(JSON.stringify(window.holeway)) : null));
}

// Polls the page's state until `done(state)` holds; fails at once on a problem the page shows.
export async function untilState(phone, what, ms, done, everyMs = 100) {
  let last = null;
  try {
    return await until(what, ms, async () => {
      last = await gameState(phone);
      if (last && last.error) throw new Error(`the page shows an error while waiting for ${what}: ${last.error}`);
      return last && done(last) ? last : null;
    }, everyMs);
  } catch (e) {
    throw new Error(`${e.message}; state ${JSON.stringify(last)}; page log: ${phone.log.slice(-6).join(' | ')}`);
  }
}

// Opens the game with `query` (for example {level: 1}) and waits for its first drawn frame.
export async function openGame(phone, server, query = {}, ms = 60_000) {
  const url = new URL('holeway.html', server.url);
  for (const [k, v] of Object.entries(query)) url.searchParams.set(k, String(v));
  await phone.page.goto(url.href, { waitUntil: 'load', timeout: ms });
  return untilState(phone, 'the first frame', ms, (s) => s.ready);
}

// Waits until the game has played `count` frames in this page.
export function waitForFrames(phone, count, ms) {
  return untilState(phone, `${count} frames`, ms, (s) => s.frames >= count);
}

// Puts a finger down at (x, y) CSS pixels through DevTools touch events; resolves to
// {move(x, y), lift()}: the finger slides to a point, and leaves the glass where it last was.
export async function fingerDown(phone, x, y) {
  const cdp = await phone.context.newCDPSession(phone.page);
  const at = (px, py) => [{ x: px, y: py, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(x, y) });
  return {
    move: (px, py) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(px, py) }),
    async lift() {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await cdp.detach();
    },
  };
}

// Puts a finger down at (x, y) CSS pixels; resolves to the function that lifts it.
export async function pressFinger(phone, x, y) {
  return (await fingerDown(phone, x, y)).lift;
}

// Presses the mouse's button at (x, y) CSS pixels; resolves to the function that lets it go.
export async function pressMouse(phone, x, y) {
  await phone.page.mouse.move(x, y);
  await phone.page.mouse.down();
  return () => phone.page.mouse.up();
}

// The page as the player sees it, decoded: {width, height, rgba} in device pixels.
export async function grab(phone) {
  return decodePng(await phone.page.screenshot({ type: 'png', scale: 'device' }));
}

// Looks at a square of side `side` CSS pixels centred on (x, y) in two screenshots. Returns the
// shares of its pixels that were ground before (earth or grass: red or green over blue), that
// changed (by more than 60 in the sum of the channels), and that became hole after: sky (blue
// over red and green), or below three quarters of their light before (the hole's own walls,
// turned from the light, seen through the face of the block).
export function compareSquare(before, after, x, y, side, scale = 2) {
  const light = (p, i) => 0.3 * p[i] + 0.59 * p[i + 1] + 0.11 * p[i + 2];
  let ground = 0, changed = 0, hole = 0, all = 0;
  const half = (side * scale) / 2;
  for (let py = Math.round(y * scale - half); py < Math.round(y * scale + half); ++py) {
    for (let px = Math.round(x * scale - half); px < Math.round(x * scale + half); ++px) {
      if (px < 0 || py < 0 || px >= before.width || py >= before.height) continue;
      const i = (py * before.width + px) * 4;
      const [r0, g0, b0] = before.rgba.subarray(i, i + 3);
      const [r1, g1, b1] = after.rgba.subarray(i, i + 3);
      ++all;
      if (r0 >= b0 || g0 >= b0 + 20) ++ground;
      if (Math.abs(r1 - r0) + Math.abs(g1 - g0) + Math.abs(b1 - b0) > 60) ++changed;
      if ((b1 > r1 + 15 && b1 > g1) || light(after.rgba, i) < 0.75 * light(before.rgba, i)) ++hole;
    }
  }
  const share = (n) => Math.round((n / all) * 100) / 100;
  return { ground: share(ground), changed: share(changed), hole: share(hole) };
}

// Median and 95th percentile of `values`.
export function medianAndP95(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { median: at(0.5), p95: at(0.95), count: v.length };
}
