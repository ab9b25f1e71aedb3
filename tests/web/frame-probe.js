// Put into the page before its own scripts: times every animation-frame callback and notes which
// of them drew on a WebGL 2 canvas, so a test knows when the first frame was drawn and how long
// frames take without asking the game. With window.__frameProbeTimesGl set before it runs (the
// harness's `probeGl`), it also adds up the time spent inside WebGL calls in each callback;
// that wraps every call in two clock reads, so frame figures are taken without it.
(() => {
  const probe = { frames: [], firstFrameMs: null, drawing: false, glMs: 0 };
  window.__frameProbe = probe;
  const timesGl = !!window.__frameProbeTimesGl;

  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const gl = getContext.call(this, kind, ...rest);
    if (gl && kind === 'webgl2' && !gl.__probed) {
      gl.__probed = true;
      for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
        const draw = gl[name];
        gl[name] = function (...args) {
          probe.drawing = true;
          return draw.apply(this, args);
        };
      }
      if (timesGl) {
        for (const name in WebGL2RenderingContext.prototype) {
          const call = gl[name];
          if (typeof call !== 'function') continue;
          gl[name] = function (...args) {
            const start = performance.now();
            try {
              return call.apply(this, args);
            } finally {
              probe.glMs += performance.now() - start;
            }
          };
        }
      }
    }
    return gl;
  };

  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((stamp) => {
    probe.drawing = false;
    probe.glMs = 0;
    const start = performance.now();
    try {
      callback(stamp);
    } finally {
      const end = performance.now();
      if (probe.drawing) {
        if (probe.firstFrameMs === null) probe.firstFrameMs = end;
        // [callback start, its duration, the part of it inside WebGL calls (0 unless timed)];
        // a ring of the last 10000 drawn frames (longer than any level's solution).
        probe.frames.push([start, end - start, probe.glMs]);
        if (probe.frames.length > 10000) probe.frames.splice(0, probe.frames.length - 10000);
      }
    }
  });
})();
