// Runs inside the game's module before it starts: the command line from the page's query, the
// save folder on IndexedDB, a shared level's link, and the page's view of the game (window.holeway).
(function () {
  var page = (typeof window !== 'undefined' && window.holeway) || {};
  if (typeof window !== 'undefined') window.holeway = page;
  page.ready = false;     // the first frame is drawn
  page.frames = 0;        // frames played
  page.level = 0;         // the level being played (0 before its scene came)
  page.scene = '';
  page.result = 'running';  // "running", "win" or "lose"
  page.saves = 0;         // syncs of the save folder to IndexedDB finished
  page.syncing = false;
  page.saveError = null;
  page.error = page.error || null;
  page.vibrations = 0;      // haptic patterns the game played (sent on to navigator.vibrate where it exists)
  page.lastVibration = null;  // the last one: vibrate and pause times in milliseconds
  page.safeArea = { left: 0, top: 0, right: 0, bottom: 0 };  // the insets the game keeps clear, CSS px

  // From the address bar only a level number, the name of a shipped solution script and a
  // shared level's link (which the game checks as it would any file) are taken.
  var SHARED_LINK_FILE = '/shared-link.txt';
  var args = ['--assets', '/assets', '--data-dir', '/data'];
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var level = query.get('level');
  if (level !== null) {
    if (/^[1-9][0-9]{0,5}$/.test(level)) args.push('--level', level);
    else console.warn('holeway: ignored ?level=' + level + ' (a level number from 1 is expected)');
  }
  var input = query.get('input');
  if (input !== null) {
    if (/^assets\/solutions\/[0-9]{1,4}\.txt$/.test(input)) args.push('--input', '/' + input);
    else console.warn('holeway: ignored ?input=' + input + ' (assets/solutions/<N>.txt is expected)');
  }
  // A shared level's link (#level=...) opens the list of players' levels offering it. The game
  // reads it from a file, written once the file system is up; the fragment outranks ?level=.
  var hash = typeof location !== 'undefined' ? location.hash : '';
  var shared = null;
  if (/^#level=/.test(hash)) {
    shared = hash.slice(1);
    // A messenger may have escaped the link's characters; the game refuses what is still wrong.
    try { shared = decodeURIComponent(shared); } catch (e) {}
    var at = args.indexOf('--level');
    if (at >= 0) {
      console.warn('holeway: ignored ?level=' + level + ' (the address holds a shared level)');
      args.splice(at, 2);
    }
    args.push('--open-shared', SHARED_LINK_FILE);
  }
  Module['arguments'] = args;

  // The save folder lives in IndexedDB: read into memory before the game starts, written back
  // after each durable write. A write during a sync is folded into one more sync after it.
  // A file written and removed while a sync runs (a shared level's proof is replayed from a
  // scratch file) fails that sync; the folder as it is then is written once more before a
  // failure counts.
  var pending = false, retrying = false;
  function sync() {
    if (page.syncing) { pending = true; return; }
    page.syncing = true;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err && !retrying) {
        retrying = true;
        pending = false;
        sync();
        return;
      }
      retrying = false;
      if (err) {
        page.saveError = String(err);
        console.error('holeway: the save could not be written to IndexedDB: ' + err);
      }
      page.saves++;
      if (pending) { pending = false; sync(); }
    });
  }
  Module['holewaySync'] = sync;

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    if (shared !== null) FS.writeFile(SHARED_LINK_FILE, shared);
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('holeway-save');
    FS.syncfs(true, function (err) {
      // Without IndexedDB (a private window) the game still plays; its save lasts the visit.
      if (err) console.error('holeway: the save could not be read from IndexedDB: ' + err);
      removeRunDependency('holeway-save');
    });
  });

  // Called by the game after every frame.
  Module['holewayFrame'] = function (frames, level, result) {
    page.frames = frames;
    page.level = level;
    var name = ['running', 'win', 'lose'][result] || 'running';
    if (name !== page.result) {
      page.result = name;
      if (name !== 'running') console.log('holeway: level ' + level + ' ' + name);
    }
    if (!page.ready) {
      page.ready = true;
      page.firstFrameMs = performance.now();
      console.log('holeway: first frame');
    }
  };
  Module['holewayScene'] = function (name) { page.scene = name; };
  Module['holewayVibrate'] = function (pattern) {
    page.vibrations++;
    page.lastVibration = pattern;
  };

  // Where things show, for tests that press them by finger: the game answers in the canvas's
  // pixels from its bottom-left, these in CSS pixels of the page (from its top-left), or null
  // when the thing is not shown. PATH names a UI element as input scripts do.
  function onPage(x, y) {
    var canvas = Module['canvas'], r = canvas.getBoundingClientRect();
    return { x: r.left + x * r.width / canvas.width, y: r.top + (canvas.height - y) * r.height / canvas.height };
  }
  function askPoint(ask) {
    if (!runtimeInitialized) return null;
    var top = stackSave(), out = stackAlloc(8);
    try {
      return ask(out) ? onPage(HEAPF32[out >> 2], HEAPF32[(out >> 2) + 1]) : null;
    } finally {
      stackRestore(top);
    }
  }
  page.pointOn = function (path, u, v) {
    return askPoint(function (out) {
      return ccall('holeway_point_on', 'number', ['string', 'number', 'number', 'number'],
                   [path, u === undefined ? 0.5 : u, v === undefined ? 0.5 : v, out]);
    });
  };
  page.pointOf = function (x, y, z) {
    return askPoint(function (out) { return Module['_holeway_point_of'](x, y, z || 0, out); });
  };
  page.textOf = function (path) {
    if (!runtimeInitialized || !ccall('holeway_text_of', 'number', ['string'], [path])) return null;
    return Module['holewayText'];
  };
  // A file of the save folder as text (`levels/my-level.json`), or null when there is none.
  page.dataFile = function (name) {
    try { return FS.readFile('/data/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
  };

  // Called by the game before every frame: the page's safe area in the canvas's own pixels.
  Module['holewaySafeInsets'] = function () {
    if (!page.measureSafeArea) return null;
    var css = page.measureSafeArea();
    page.safeArea = css;
    var canvas = Module['canvas'];
    var ratio = canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    return { left: css.left * ratio, top: css.top * ratio, right: css.right * ratio, bottom: css.bottom * ratio };
  };
})();
