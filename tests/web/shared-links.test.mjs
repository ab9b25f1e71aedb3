// Shared levels' links opened in Debian's Chromium as a phone, each in a fresh profile: a proven
// level's link offers it and Play plays it to a win by finger; links of no proven level are
// refused in one line and offer nothing.
//
//   scripts/web-browser-test          (builds nothing: it needs build-web/ from scripts/web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE_UPRIGHT, gameState, launchPhone, pressFinger, serveBuild, untilState, waitForFrames } from './harness.mjs';
import { linkFragment, readSharedLevel } from './level-link.mjs';

// The editor tests' small level (a ledge with the gate and squad, a floor with the helicopter)
// exported with the recording that won it:
//   holeway --headless --edit --input tests/editor/build-and-prove.txt --frames 1600 --data-dir D
//   holeway --headless --level-file D/levels/my-level.json --input D/levels/my-level.proof.txt \
//           --data-dir D --export tests/web/fixtures/my-level.holeway
const HERE = path.dirname(fileURLToPath(import.meta.url));
const EXPORTED = fs.readFileSync(path.join(HERE, 'fixtures', 'my-level.holeway'), 'utf8').trim();
const PROVEN_LINK = 'level=' + EXPORTED.slice('holeway-level 1 '.length);

// On an upright phone (CSS pixels): the offer's Play key, and the gate once the level's opening
// has settled (the squad waits left of it on the ledge; a tap opens it and the squad walks off
// the ledge's end onto the floor and on to the helicopter).
const OFFER_PLAY = [115, 335];
const GATE = [123, 250];

async function tap(phone, [x, y], frames = 3) {
  const lift = await pressFinger(phone, x, y);
  try {
    await waitForFrames(phone, (await gameState(phone)).frames + frames, 10_000);
  } finally {
    await lift();
  }
}

// Opens the game at `fragment` and waits until the game has told what became of the link.
async function openLink(phone, server, fragment) {
  // A new address and not a move within the page, which only a change of the fragment would be.
  await phone.page.goto('about:blank');
  await phone.page.goto(new URL('holeway.html', server.url).href + '#' + fragment, { waitUntil: 'load', timeout: 60_000 });
  return untilState(phone, 'the shared link taken', 60_000, (s) => s.ready && s.shared);
}

describe('shared levels opened from a link', { timeout: 240_000 }, () => {
  let server;
  before(async () => {
    server = await serveBuild();
  });
  after(async () => {
    if (server) await server.close();
  });

  test("a proven level's link offers it, and Play plays it to a win by finger", { timeout: 120_000 }, async () => {
    const phone = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    try {
      const offered = await openLink(phone, server, PROVEN_LINK);
      assert.deepEqual([offered.shared, offered.scene], ['offered: My level', 'levels']);
      await waitForFrames(phone, offered.frames + 10, 10_000);
      await tap(phone, OFFER_PLAY);
      const playing = await untilState(phone, 'the shared level playing', 20_000, (s) => s.scene === 'my-level');
      await waitForFrames(phone, playing.frames + 40, 20_000);
      await tap(phone, GATE);
      const end = await untilState(phone, 'the end of the shared level', 90_000, (s) => s.result !== 'running', 250);
      assert.equal(end.result, 'win', `the level played: ${JSON.stringify(end)}`);
      // Saving the level as the player's own and its stars reached IndexedDB, also with its
      // proof replayed from a scratch file in the save folder while a sync ran.
      const saved = await untilState(phone, 'the save synced after the win', 10_000, (s) => !s.syncing);
      assert.equal(saved.saveError, null);
      assert.deepEqual(phone.missing, []);
    } finally {
      await phone.close();
    }
  });

  test('links of no proven level are refused in one line and offer nothing', { timeout: 150_000 }, async () => {
    const level = readSharedLevel(EXPORTED);
    const cases = [
      ['no recording', linkFragment({ ...level, proof: '' }), 'not proven: it comes without a winning recording'],
      ['an edited level', linkFragment({ ...level, level: level.level.replace('0.36', '0.4') }),
       'not proven: its recording was won on another version of the level (edited since)'],
      ['cut short', PROVEN_LINK.slice(0, 1003), 'damaged: its length cannot be base64'],
      ['a damaged middle', PROVEN_LINK.slice(0, 400) + '!' + PROVEN_LINK.slice(401), 'damaged: character 395 is not base64url'],
    ];
    const phone = await launchPhone(PHONE_UPRIGHT, { scale: 1 });
    try {
      for (const [what, fragment, why] of cases) {
        const taken = await openLink(phone, server, fragment);
        assert.equal(taken.shared, `refused: the link: ${why}`, what);
        assert.equal(taken.scene, 'levels', what);
      }
      assert.deepEqual(phone.missing, []);
    } finally {
      await phone.close();
    }
  });
});
