// The browser build played in Debian's Chromium as a phone: digging by finger and by mouse,
// level 1 won from its recorded solution, and the save kept across a reload.
//
//   scripts/web-browser-test          (builds nothing: it needs build-web/ from scripts/web)
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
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

// Points on level 1's near ground block on an upright phone (CSS pixels): the block spans the
// whole width between about y 370 and 465. A press of 20 frames digs a hole about 29 px across.
const FINGER_SPOT = [260, 420];
const MOUSE_SPOT = [100, 420];
// Ground between the two that neither press touches.
const UNTOUCHED_SPOT = [180, 420];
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
});
