// The browser build's cost per frame on an upright phone (360 x 640 CSS pixels at a pixel ratio
// of 2) in headless Chromium (SwiftShader, no GPU): each level plays its recorded solution to
// the end, once at the machine's speed and once with the page's CPU slowed 4 times (DevTools'
// Emulation.setCPUThrottlingRate, about a mid-range phone), and prints over the drawn frames
// after the first 120 (the opening and its shader compiles):
//   frames per second, the interval between animation frames, and the work inside the game's
//   frame callback (the game's step and its WebGL calls; SwiftShader rasterises in the GPU
//   process, outside it), median, p95 and worst.
// --gl adds a third, slowed run that times the WebGL calls inside the callback; the wrapping
// costs time of its own, so it is kept apart from the other figures.
//   scripts/web-browser-test --frame-cost [--gl] [LEVEL...]   (default: levels 1 and 26)
import { PHONE_UPRIGHT, gameState, launchPhone, medianAndP95, openGame, serveBuild, until } from './harness.mjs';

const SKIPPED = 120;
const THROTTLE = 4;
const args = process.argv.slice(2);
const timesGl = args.includes('--gl');
const levels = args.filter((a) => /^\d+$/.test(a)).map(Number);
if (!levels.length) levels.push(1, 26);

const fixed = (v) => v.toFixed(1);
const spread = (s) => `median ${fixed(s.median)}, p95 ${fixed(s.p95)}, worst ${fixed(s.worst)} ms`;

// One play of `level`'s solution to its end; returns the figures of its frames after SKIPPED.
async function play(server, level, rate, probeGl) {
  const phone = await launchPhone(PHONE_UPRIGHT, { probe: true, probeGl });
  try {
    if (rate > 1) {
      const cdp = await phone.context.newCDPSession(phone.page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    }
    await openGame(phone, server, { level, input: `assets/solutions/${level}.txt` }, 120_000);
    const end = await until(`level ${level}'s solution to end`, 900_000, async () => {
      const s = await gameState(phone);
      if (s.error) throw new Error(`level ${level}: the page shows an error: ${s.error}`);
      return s.result !== 'running' ? s : null;
    }, 250);
    // One drawn frame a game frame: the probe's first `end.frames` are the solution's.
    const frames = (await phone.page.evaluate(() => window.__frameProbe.frames)).slice(SKIPPED, end.frames);
    if (frames.length < 2) throw new Error(`level ${level} ended at frame ${end.frames}, before frame ${SKIPPED}`);
    const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
    const stats = (v) => ({ ...medianAndP95(v), worst: Math.max(...v) });
    return {
      result: end.result,
      count: frames.length,
      fps: ((frames.length - 1) * 1000) / (frames[frames.length - 1][0] - frames[0][0]),
      interval: stats(intervals),
      work: stats(frames.map((f) => f[1])),
      gl: stats(frames.map((f) => f[2])),
      outsideGl: stats(frames.map((f) => f[1] - f[2])),
    };
  } finally {
    await phone.close();
  }
}

const server = await serveBuild();
try {
  console.log(`upright phone, 360 x 640 at a pixel ratio of 2 (720 x 1280 drawn), frames after the first ${SKIPPED}`);
  for (const level of levels) {
    const free = await play(server, level, 1, false);
    console.log(`level ${level} (${free.result}, ${free.count} frames): ${fixed(free.fps)} frames a second; ` +
      `interval ${spread(free.interval)}; work ${spread(free.work)}`);
    const slow = await play(server, level, THROTTLE, false);
    console.log(`level ${level}, CPU slowed ${THROTTLE}x: ${fixed(slow.fps)} frames a second; ` +
      `interval ${spread(slow.interval)}; work ${spread(slow.work)}`);
    if (timesGl) {
      const split = await play(server, level, THROTTLE, true);
      console.log(`level ${level}, CPU slowed ${THROTTLE}x, WebGL calls timed: work ${spread(split.work)}; ` +
        `inside WebGL calls ${spread(split.gl)}; outside them ${spread(split.outsideGl)}`);
    }
  }
} finally {
  await server.close();
}
