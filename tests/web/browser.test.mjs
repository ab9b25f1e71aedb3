// The browser build played in Debian's Chromium as a phone: digging by finger and by mouse,
// level 1 won from its recorded solution, the save kept across a reload, the HUD kept clear of
// a notch and a home bar, and the installed app starting again with the server gone.
//
//   scripts/web-browser-test          (builds nothing: it needs build-web/ from scripts/web)
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  BUILD,
  PHONE_SIDEWAYS,
  PHONE_UPRIGHT,
  canvasSize,
  compareSquare,
  gameState,
  grab,
  launchPhone,
  openGame,
  pressFinger,
  pressMouse,
  serveBuild,
  until,
  untilState,
  waitForFrames,
} from './harness.mjs';
import { serveFolder } from './server.mjs';

// Points on level 1's ledge on an upright phone (CSS pixels), as the upright framing shows it
// once the opening has settled: the ledge spans the whole width between about y 297 and 338,
// the squad waits behind the gate left of x 150, and the hint's hand stands over the ledge near
// x 265. A press of 20 frames digs a hole about 58 px across at this zoom. Both presses are right
// of the gate: a hole under the waiting squad drops it, and the camera follows it down.
const FINGER_SPOT = [205, 318];
const MOUSE_SPOT = [310, 318];
// Ground that neither press touches, under the gate, and that no figure crosses.
const UNTOUCHED_SPOT = [120, 318];
// The square looked at around a spot, in CSS pixels: inside the hole a press digs.
const SIDE = 16;

// Presses at `spot` with `press` and, still pressing, waits until the square around it shows a
// hole, so a finger digs by itself (no mouse event made from a tap). The camera looks at the
// block's face from above, so a hole shows its own walls in shade and the sky where the view
// passes through (compareSquare). The square must be ground before, so the press lands on the
// block, and ground away from the press stays as it was, so the change is the dig and not the
// whole picture changing.
async function digAndSeeHole(phone, press, spot, label) {
  const [x, y] = spot;
  const before = await grab(phone);
  let last = compareSquare(before, before, x, y, SIDE);
  assert.ok(last.ground > 0.9, `${label}: (${x}, ${y}) is not on ground before the dig: ${JSON.stringify(last)}`);
  const release = await press(phone, x, y);
  let after = before;
  try {
    // The recorded solutions hold a dig for 20 frames.
    await waitForFrames(phone, (await gameState(phone)).frames + 20, 20_000);
    await until(`${label}: a hole at (${x}, ${y})`, 5_000, async () => {
      after = await grab(phone);
      last = compareSquare(before, after, x, y, SIDE);
      return last.hole > 0.8;
    }, 200);
  } catch (e) {
    assert.fail(`${e.message}; last ${JSON.stringify(last)}; log: ${phone.log.slice(-8).join(' | ')}`);
  } finally {
    await release();
  }
  const away = compareSquare(before, after, ...UNTOUCHED_SPOT, SIDE);
  assert.ok(away.changed < 0.05, `${label}: ground away from the press changed too: ${JSON.stringify(away)}`);
}

// The mean difference per channel (0..255) between the square of side `side` CSS pixels around
// (ax, ay) in picture `a` and the one around (bx, by) in `b`.
function squareDifference(a, ax, ay, b, bx, by, side, scale = 2) {
  let sum = 0, count = 0;
  const half = (side * scale) / 2;
  for (let dy = -half; dy < half; ++dy) {
    for (let dx = -half; dx < half; ++dx) {
      const i = (Math.round(ay * scale + dy) * a.width + Math.round(ax * scale + dx)) * 4;
      const j = (Math.round(by * scale + dy) * b.width + Math.round(bx * scale + dx)) * 4;
      for (let c = 0; c < 3; ++c) sum += Math.abs(a.rgba[i + c] - b.rgba[j + c]);
      count += 3;
    }
  }
  return sum / count;
}

// The version the build gives its offline cache: a hash of every file the worker keeps, as
// cmake/WebApp.cmake writes it into holeway-sw.js.
function buildVersion() {
  const file = path.join(BUILD, 'holeway-sw.js');
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: build again with scripts/web`);
  const worker = fs.readFileSync(file, 'utf8');
  const files = JSON.parse(worker.match(/const FILES = (\[[^\]]*\]);/)[1].replace(/'/g, '"'));
  const sums = [...files].sort().map((f) => {
    const sum = crypto.createHash('sha256').update(fs.readFileSync(path.join(BUILD, f))).digest('hex');
    return `${sum} ${f}\n`;
  });
  const version = crypto.createHash('sha256').update(sums.join('')).digest('hex').slice(0, 16);
  return { files, version, written: worker.match(/const VERSION = '([0-9a-f]+)';/)[1] };
}

describe('Holeway in a phone browser', { timeout: 240_000 }, () => {
  let server;
  before(async () => {
    server = await serveBuild();
  });
  after(async () => {
    if (server) await server.close();
  });

  test('a held finger and a held mouse button each dig a hole where they press', { timeout: 60_000 }, async () => {
    const phone = await launchPhone(PHONE_UPRIGHT);
    try {
      await openGame(phone, server, { level: 1 });
      // The level's opening settles (camera, hint) within its first half second.
      await waitForFrames(phone, 30, 20_000);
      await digAndSeeHole(phone, pressFinger, FINGER_SPOT, 'finger');
      await digAndSeeHole(phone, pressMouse, MOUSE_SPOT, 'mouse');
      // The canvas fills the phone's screen at its pixel ratio, so the pixels read are the game's,
      // and follows the phone turned on its side while the game plays on.
      assert.deepEqual(await canvasSize(phone), { width: 720, height: 1280, cssWidth: 360, cssHeight: 640 });
      await phone.page.setViewportSize(PHONE_SIDEWAYS);
      const turned = { width: 1280, height: 720, cssWidth: 640, cssHeight: 360 };
      let size = null;
      await until('the canvas turned sideways', 5_000, async () => {
        size = await canvasSize(phone);
        return JSON.stringify(size) === JSON.stringify(turned);
      }).catch(() => assert.deepEqual(size, turned));
      const { frames } = await gameState(phone);
      await waitForFrames(phone, frames + 10, 10_000);
      assert.deepEqual(phone.missing, []);
    } finally {
      await phone.close();
    }
  });

  test('level 1 played from its solution is won, and after a reload the game opens level 2', { timeout: 170_000 }, async () => {
    // Upright, as a phone is held: the solution names the blocks it pressed, so it wins on a
    // screen of any shape. At a pixel ratio of 1 (a 360 x 640 drawable): the 870 frames are
    // drawn by a software GPU, each pixel on the processor, and this halves the run.
    const phone = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    try {
      await openGame(phone, server, { level: 1, input: 'assets/solutions/1.txt' });
      const won = await untilState(phone, 'the end of level 1', 150_000, (s) => s.result !== 'running', 250);
      assert.deepEqual([won.level, won.result], [1, 'win'], `the solution's run: ${JSON.stringify(won)}`);
      // The win's write started a sync of the save folder within its frame; once no sync is
      // under way the folder is in IndexedDB (a write during a sync is followed by another).
      const saved = await untilState(phone, 'the save synced after the win', 10_000, (s) => !s.syncing);
      assert.ok(saved.saves > 0, `no sync of the save finished: ${JSON.stringify(saved)}`);
      assert.equal(saved.saveError, null);

      // The same profile, the plain address: the game lands on the saved level.
      await openGame(phone, server, {});
      const next = await untilState(phone, 'a level after the reload', 20_000, (s) => s.level > 0);
      assert.deepEqual([next.level, next.result, next.scene], [2, 'running', 'Level2'], `after the reload: ${JSON.stringify(next)}`);
      assert.deepEqual(phone.missing, []);
    } finally {
      await phone.close();
    }
  });

  test('the HUD keeps clear of a notch and a home bar the phone reports', { timeout: 60_000 }, async () => {
    const phone = await launchPhone(PHONE_UPRIGHT);
    try {
      await openGame(phone, server, { level: 1 });
      await waitForFrames(phone, 30, 20_000);
      assert.deepEqual((await gameState(phone)).safeArea, { left: 0, top: 0, right: 0, bottom: 0 });
      const before = await grab(phone);
      // What a phone with a notch on its left, held upright with its bar on top, tells the page
      // through env(safe-area-inset-*), in CSS pixels.
      const insets = { left: 24, top: 40, right: 0, bottom: 30 };
      const cdp = await phone.context.newCDPSession(phone.page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
      await untilState(phone, 'the game reading the insets', 10_000, (s) => JSON.stringify(s.safeArea) === JSON.stringify(insets));
      await waitForFrames(phone, (await gameState(phone)).frames + 5, 10_000);
      const after = await grab(phone);
      // The pause button (top left: 10 to 46 across, 12 to 48 down) moved by the insets, and
      // where it was shows the sky.
      const [x, y] = [28, 30];
      const moved = squareDifference(before, x, y, after, x + insets.left, y + insets.top, 16);
      const left = squareDifference(before, x, y, after, x, y, 16);
      assert.ok(moved < 12, `the pause button is not where the insets put it: ${moved.toFixed(1)} apart`);
      assert.ok(left > 40, `the pause button's old place did not change: ${left.toFixed(1)} apart`);
      assert.deepEqual(phone.missing, []);
      await cdp.detach();
    } finally {
      await phone.close();
    }
  });

  test('installed as an app, it starts and plays again with the server stopped', { timeout: 120_000 }, async () => {
    const { files, version, written } = buildVersion();
    assert.equal(written, version, 'holeway-sw.js is older than the files it keeps: build again with scripts/web');
    // A server of its own, stopped halfway; the cache and the worker belong to its address.
    const own = await serveBuild();
    let running = true;
    const phone = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    try {
      await openGame(phone, own, { level: 1 });
      const manifest = await phone.page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
      assert.equal(manifest.start_url, 'holeway.html');
      assert.ok(manifest.icons.some((i) => i.sizes === '512x512' && i.purpose === 'maskable'));
      // The worker installs, fills its cache and takes over the open page.
      await until('the worker controlling the page', 30_000,
        () => phone.page.evaluate(() => !!navigator.serviceWorker.controller), 250);
      const kept = await phone.page.evaluate(async () => {
        const names = await caches.keys();
        const urls = names.length ? (await (await caches.open(names[0])).keys()).map((r) => r.url) : [];
        return { names, files: urls.map((u) => new URL(u).pathname.replace(/^\//, '')).sort() };
      });
      assert.deepEqual(kept, { names: [`holeway-${version}`], files: [...files].sort() });
      assert.equal((await gameState(phone)).worker, 'registered');

      await own.close();
      running = false;
      const asked = phone.missing.length;
      await openGame(phone, own, { level: 1 });
      const { frames } = await gameState(phone);
      const later = await waitForFrames(phone, frames + 30, 30_000);
      assert.deepEqual([later.level, later.scene, later.error], [1, 'Level1', null]);
      assert.deepEqual(phone.missing.slice(asked), [], 'with the server stopped, a file did not come from the cache');
    } finally {
      await phone.close();
      if (running) await own.close();
    }
  });

  test("a new build's worker replaces the cache of the build before", { timeout: 120_000 }, async () => {
    // A copy of the build, so the test can make the next one out of it.
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'holeway-build-'));
    const { files, version } = buildVersion();
    for (const f of [...files, 'holeway-sw.js']) {
      fs.mkdirSync(path.dirname(path.join(copy, f)), { recursive: true });
      fs.copyFileSync(path.join(BUILD, f), path.join(copy, f));
    }
    const own = await serveFolder(copy);
    const phone = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    const cached = () => phone.page.evaluate(async () => {
      const names = await caches.keys();
      const manifest = names.length === 1 ? await (await caches.open(names[0])).match('holeway.webmanifest') : null;
      return { names, description: manifest ? (await manifest.json()).description : null };
    });
    try {
      await openGame(phone, own, { level: 1 });
      await until('the first build cached', 30_000, async () => (await cached()).names.length === 1, 250);
      assert.deepEqual((await cached()).names, [`holeway-${version}`]);

      // The next build: another manifest, and so another version in its worker.
      const next = '0123456789abcdef';
      const manifest = JSON.parse(fs.readFileSync(path.join(copy, 'holeway.webmanifest'), 'utf8'));
      manifest.description = 'the next build';
      fs.writeFileSync(path.join(copy, 'holeway.webmanifest'), JSON.stringify(manifest));
      const worker = fs.readFileSync(path.join(copy, 'holeway-sw.js'), 'utf8');
      fs.writeFileSync(path.join(copy, 'holeway-sw.js'), worker.replace(`'${version}'`, `'${next}'`));

      // Opened again, the page asks for a newer build. The browser fetches it while the game
      // is in the background (here: behind another tab; a playing page holds the check back),
      // and the new worker fills its cache, takes over and drops the old one.
      await openGame(phone, own, { level: 1 });
      const front = await phone.context.newPage();
      await front.bringToFront();
      let last = null;
      await until('the next build cached alone', 30_000, async () => {
        last = await cached();
        return last.names.length === 1 && last.names[0] === `holeway-${next}`;
      }, 250).catch((e) => assert.fail(`${e.message}; caches ${JSON.stringify(last)}`));
      assert.equal(last.description, 'the next build');
      await front.close();
    } finally {
      await phone.close();
      await own.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });
});
