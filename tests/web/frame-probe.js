// Put into the page before its own scripts: times every animation-frame callback and notes which
// of them drew on a WebGL 2 canvas, so a test knows when the first frame was drawn and how long
// frames take without asking the game.
(() => {
  const probe = { frames: [], firstFrameMs: null, drawing: false };
  window.__frameProbe = probe;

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
    }
    return gl;
  };

  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((stamp) => {
    probe.drawing = false;
    const start = performance.now();
    try {
      callback(stamp);
    } finally {
      const end = performance.now();
      if (probe.drawing) {
        if (probe.firstFrameMs === null) probe.firstFrameMs = end;
        // [callback start, its duration]; a ring of the last 2000 drawn frames.
        probe.frames.push([start, end - start]);
        if (probe.frames.length > 2000) probe.frames.splice(0, probe.frames.length - 2000);
      }
    }
  });
})();
