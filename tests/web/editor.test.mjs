// The level editor driven by finger in Debian's Chromium on an upright phone, as a player would:
// from the pause panel's My levels to New level, ground blocks, the gate with its squad and the
// helicopter dragged from the palette and sized by their corners, an undo and a redo, Save, a
// play-test dug in and won, Share; then the link opened in a fresh profile and played to a win.
// Every press lands where the game says the thing shows (window.holeway.pointOn / pointOf), and
// what the editor made is read from its save folder (window.holeway.dataFile).
//
//   scripts/web-browser-test          (builds nothing: it needs build-web/ from scripts/web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  PHONE_UPRIGHT,
  compareSquare,
  fingerDown,
  gameState,
  grab,
  launchPhone,
  openGame,
  serveBuild,
  until,
  untilState,
  waitForFrames,
} from './harness.mjs';
import { readSharedLevel } from './level-link.mjs';

// The level the native editor test builds through its input script (tests/editor/build-and-prove.txt),
// as exported with its proof: the fingers here must make the same scene text.
const HERE = path.dirname(fileURLToPath(import.meta.url));
const NATIVE = readSharedLevel(fs.readFileSync(path.join(HERE, 'fixtures', 'my-level.holeway'), 'utf8').trim());

const STATUS = 'EditorUI/Status/StatusText';
const LEVEL_FILE = 'levels/my-level.json', PROOF_FILE = 'levels/my-level.proof.txt';
// On the touch-catcher surface in front of the blocks: the floor under the ledge, well behind
// the squad, and the gate above it.
const DIG = [-4, -6, -1.01];
const GATE = [-2, 1.9, -1.01];

const framesOn = async (phone, n) => waitForFrames(phone, (await gameState(phone)).frames + n, 20_000);

// Where the shown element `path` (as input scripts name it) or the world point shows, CSS pixels.
async function pointOn(phone, elementPath, u = 0.5, v = 0.5) {
  const at = await phone.page.evaluate(([p, a, b]) => window.holeway.pointOn(p, a, b), [elementPath, u, v]);
  assert.ok(at, `${elementPath} is not on the screen (scene ${(await gameState(phone)).scene})`);
  return at;
}
async function pointOf(phone, [x, y, z = 0]) {
  const at = await phone.page.evaluate(([a, b, c]) => window.holeway.pointOf(a, b, c), [x, y, z]);
  const size = phone.page.viewportSize();
  assert.ok(at && at.x > 0 && at.y > 0 && at.x < size.width && at.y < size.height,
            `the world point (${x}, ${y}, ${z}) does not show: ${JSON.stringify(at)}`);
  return at;
}
const statusLine = (phone) => phone.page.evaluate((p) => window.holeway.textOf(p), STATUS);
const dataFile = (phone, name) => phone.page.evaluate((n) => window.holeway.dataFile(n), name);

// A finger down at `from`, slid to each of `through` (a few frames at each), lifted at the last.
async function slide(phone, from, ...through) {
  const finger = await fingerDown(phone, from.x, from.y);
  try {
    await framesOn(phone, 3);
    let last = from;
    for (const to of through) {
      for (let k = 1; k <= 4; ++k) {
        await finger.move(last.x + ((to.x - last.x) * k) / 4, last.y + ((to.y - last.y) * k) / 4);
        await framesOn(phone, 2);
      }
      last = to;
    }
    await framesOn(phone, 2);
  } finally {
    await finger.lift();
  }
  await framesOn(phone, 3);
}
const tap = (phone, at) => slide(phone, at);
const tapOn = async (phone, elementPath) => tap(phone, await pointOn(phone, elementPath));

// A world point of the editor's level where a press edits it: shown between the top bar and the
// status line over the palette.
async function onLevel(phone, point) {
  const at = await pointOf(phone, point);
  const top = (await pointOn(phone, 'EditorUI/Toolbar', 0.5, 0)).y, bottom = (await pointOn(phone, 'EditorUI/Status', 0.5, 1)).y;
  assert.ok(at.y > top + 4 && at.y < bottom - 4, `(${point}) shows at ${at.y.toFixed(0)}, outside the level's part (${top}..${bottom})`);
  return at;
}

// A piece dragged from its palette key to `where`, then its corner (for ground) to `corner`.
async function placeByFinger(phone, kind, where, corner = null) {
  await slide(phone, await pointOn(phone, `EditorUI/Palette/Piece_${kind}`), await onLevel(phone, where));
  assert.match(await statusLine(phone), /^Placed/, `the ${kind} at (${where})`);
  if (corner) await slide(phone, await onLevel(phone, corner[0]), await onLevel(phone, corner[1]));
}

async function untilScene(phone, what, done, ms = 30_000) {
  const state = await untilState(phone, what, ms, (s) => done(s.scene));
  await framesOn(phone, 5);
  return state;
}

// A tap on the gate of the level being played, once its opening has settled, then the win.
async function openGateToAWin(phone) {
  await framesOn(phone, 40);
  await tap(phone, await pointOf(phone, GATE));
  const end = await untilState(phone, 'the end of the level', 120_000, (s) => s.result !== 'running', 250);
  assert.equal(end.result, 'win', `the level played: ${JSON.stringify(end)}`);
}

describe('the level editor by finger', { timeout: 240_000 }, () => {
  let server;
  before(async () => {
    server = await serveBuild();
  });
  after(async () => {
    if (server) await server.close();
  });

  test('a level built, undone and redone, play-tested to a win, shared and won in a fresh profile', { timeout: 230_000 }, async () => {
    const maker = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    let link;
    try {
      await openGame(maker, server);
      await framesOn(maker, 10);
      await tapOn(maker, 'Overlay/Screens/PauseMenu/PauseButton');
      await tapOn(maker, 'Overlay/Screens/PauseMenu/Paused/Panel/MyLevelsButton');
      await untilScene(maker, 'the list of my levels', (s) => s === 'levels');
      await tapOn(maker, 'LevelsUI/NewLevel');
      await untilScene(maker, 'the editor', (s) => s === 'editor');

      // The whole level in view, big enough that a finger puts a piece on its half unit: a
      // little closer, and the view dragged right across empty ground.
      await tapOn(maker, 'EditorUI/Toolbar/ZoomIn');
      await slide(maker, await onLevel(maker, [10, -4]), await onLevel(maker, [14, -4]));
      // The ledge (12 x 2), the floor (24 x 4), the gate and squad on the ledge, the helicopter.
      await placeByFinger(maker, 'block', [0, -1], [[2, 0], [6, 0]]);
      await placeByFinger(maker, 'block', [6, -7], [[8, -6], [18, -5]]);
      await placeByFinger(maker, 'squad', [-2, 0]);
      await placeByFinger(maker, 'helicopter', [14, -5]);

      await tapOn(maker, 'EditorUI/Toolbar/Undo');
      assert.equal(await statusLine(maker), 'Undone');
      await tapOn(maker, 'EditorUI/Toolbar/Save');
      assert.doesNotMatch(await dataFile(maker, LEVEL_FILE), /"prefab": "Helicopter"/, 'the undo took the helicopter');
      await tapOn(maker, 'EditorUI/Toolbar/Redo');
      assert.equal(await statusLine(maker), 'Redone');
      await tapOn(maker, 'EditorUI/Toolbar/Save');
      assert.equal(await statusLine(maker), 'Saved as My level, not proven yet: win a play-test');
      assert.equal(await dataFile(maker, LEVEL_FILE), NATIVE.level, 'the pieces stand where the native script put them');
      assert.equal(await dataFile(maker, PROOF_FILE), null);

      // The play-test: a dig well behind the squad shows a hole, then the gate, to a win.
      await tapOn(maker, 'EditorUI/Toolbar/Play');
      await untilScene(maker, 'the play-test', (s) => s !== 'editor');
      await framesOn(maker, 30);
      const dig = await pointOf(maker, DIG);
      const undug = await grab(maker);
      const finger = await fingerDown(maker, dig.x, dig.y);
      try {
        await framesOn(maker, 20);
      } finally {
        await finger.lift();
      }
      // Its dust settles over a moment; the ground there was ground before.
      let hole = compareSquare(undug, undug, dig.x, dig.y, 10, 1);
      assert.ok(hole.ground > 0.9, `the dig at (${DIG}) is not on ground: ${JSON.stringify(hole)}`);
      await until(`a hole at (${DIG})`, 10_000, async () => {
        hole = compareSquare(undug, await grab(maker), dig.x, dig.y, 10, 1);
        return hole.hole > 0.8;
      }, 250).catch((e) => assert.fail(`${e.message}: ${JSON.stringify(hole)}`));
      await openGateToAWin(maker);

      // The win screen's button goes back to the editor, which says the level is proven.
      const next = await until('the win screen', 30_000, () =>
        maker.page.evaluate(() => window.holeway.pointOn('Overlay/Screens/WinScreen/Panel/NextButton', 0.5, 0.5)), 250);
      await tap(maker, next);
      await untilScene(maker, 'the editor again', (s) => s === 'editor');
      assert.match(await statusLine(maker), /^Won with [1-3] stars: saved as My level, proven$/);
      const proof = await dataFile(maker, PROOF_FILE);
      // The recording of this play, stamped with the level it won: the one the native script won.
      assert.ok(proof && proof.includes('\n# Holeway input script'), `the won play-test's recording: ${proof && proof.slice(0, 80)}`);
      assert.equal(proof.split('\n')[0], NATIVE.proof.split('\n')[0]);
      assert.equal(await dataFile(maker, LEVEL_FILE), NATIVE.level);

      // Share, on the level's row of My levels: the link goes into the address bar.
      await tapOn(maker, 'EditorUI/Toolbar/Levels');
      await untilScene(maker, 'my levels from the editor', (s) => s === 'levels');
      await tapOn(maker, 'LevelsUI/Rows/Level:my-level/Share');
      const shared = await untilState(maker, 'the shared link', 10_000, (s) => s.sharedLink);
      assert.equal(await maker.page.evaluate(() => location.href), shared.sharedLink);
      link = shared.sharedLink;
      const fragment = new URL(link).hash.slice('#level='.length);
      const packed = readSharedLevel('holeway-level 1 ' + fragment);
      assert.deepEqual(packed, { name: 'My level', level: NATIVE.level, proof });
      await untilState(maker, 'the save synced', 10_000, (s) => !s.syncing);
      assert.equal((await gameState(maker)).saveError, null);
      assert.deepEqual(maker.missing, []);
    } finally {
      await maker.close();
    }

    // A friend's phone: a profile of its own, opened at the link, plays the level and wins it.
    const friend = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    try {
      await friend.page.goto(link, { waitUntil: 'load', timeout: 60_000 });
      const offered = await untilState(friend, 'the link offered', 60_000, (s) => s.ready && s.shared);
      assert.deepEqual([offered.shared, offered.scene], ['offered: My level', 'levels']);
      await framesOn(friend, 10);
      await tapOn(friend, 'LevelsUI/SharedOffer/Panel/PlayShared');
      await untilScene(friend, 'the shared level playing', (s) => s === 'my-level');
      assert.equal(await dataFile(friend, LEVEL_FILE), NATIVE.level, 'taken as the friend\'s own level');
      await openGateToAWin(friend);
      await untilState(friend, 'the save synced after the win', 10_000, (s) => !s.syncing);
      assert.equal((await gameState(friend)).saveError, null);
      assert.deepEqual(friend.missing, []);
    } finally {
      await friend.close();
    }
  });
});
