// The browser build's figures for the README, in headless Chromium (SwiftShader, no GPU):
//   load: navigation start to the first drawn frame, five fresh profiles, median;
//   frames: level 1 playing its solution, 300 drawn frames after the first 120, the interval
//   between animation frames and the work inside the game's frame callback, median and p95;
// and docs/web-phone.png, level 1 on an upright phone (360 x 640 CSS pixels at a ratio of 2).
//   scripts/web-browser-test --measure [--no-screenshot | --screenshot-only]
import fs from 'node:fs';
import path from 'node:path';

import {
  PHONE_SIDEWAYS,
  PHONE_UPRIGHT,
  ROOT,
  launchPhone,
  medianAndP95,
  openGame,
  serveBuild,
  until,
  waitForFrames,
} from './harness.mjs';

const fixed = (v) => v.toFixed(1);
const server = await serveBuild();
const figures = !process.argv.includes('--screenshot-only');
try {
  if (figures) await measureFigures();
  if (!process.argv.includes('--no-screenshot')) await screenshot();
} finally {
  await server.close();
}

async function measureFigures() {
  const loads = [];
  for (let run = 0; run < 5; ++run) {
    const phone = await launchPhone(PHONE_UPRIGHT);
    try {
      // The page's own stamp of its first drawn frame; performance.now() starts at navigation.
      const state = await openGame(phone, server, { level: 1 });
      loads.push(state.firstFrameMs);
    } finally {
      await phone.close();
    }
  }
  const load = medianAndP95(loads);
  console.log(`load to the first frame: median ${fixed(load.median)} ms of ${loads.map(fixed).join(', ')}`);

  const phone = await launchPhone(PHONE_SIDEWAYS, { probe: true });
  try {
    await openGame(phone, server, { level: 1, input: 'assets/solutions/1.txt' });
    await until('420 drawn frames', 120_000, () => phone.page.evaluate(() => window.__frameProbe.frames.length >= 421));
    const frames = (await phone.page.evaluate(() => window.__frameProbe.frames)).slice(120, 421);
    const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
    const work = frames.slice(1).map((f) => f[1]);
    const a = medianAndP95(intervals), w = medianAndP95(work);
    console.log(`level 1 (1280 x 720 drawable), ${a.count} frames: interval median ${fixed(a.median)} ms, p95 ${fixed(a.p95)} ms; ` +
      `work median ${fixed(w.median)} ms, p95 ${fixed(w.p95)} ms`);
  } finally {
    await phone.close();
  }
}

async function screenshot() {
  const shot = await launchPhone(PHONE_UPRIGHT);
  try {
    await openGame(shot, server, { level: 1 });
    await waitForFrames(shot, 60, 30_000);
    const file = path.join(ROOT, 'docs', 'web-phone.png');
    await shot.page.screenshot({ path: file, scale: 'device' });
    console.log(`wrote ${path.relative(ROOT, file)}`);
  } finally {
    await shot.close();
  }
}
