// The page's side of Ringfall in the browser, run before the game starts.
//
// Automation: the page's URL query becomes the program's options. Each key=value gives
// "--key value", a key alone "--key"; "bot" is "--autoplay" (?seed=3&bot=win&frames=3000&clock=
// 2026-03-07T10:00:00; bot=off is none).
// "script=URL" fetches a script beside the page and runs it (--script); "args=..." adds options
// as they are typed on a command line (split at spaces). Without "store" the save is
// /save/prefs.db, kept in the browser's storage (IndexedDB).
//
// Hooks for tests:
//   Module.ringfallDump()   the state dump's JSON text as it stands (after the run: as it ended)
//   Module.ringfallState    "loading", "running", "ended"; Module.ringfallExitCode once ended
//   Module.ringfallFrames   frames run so far
//   Module.ringfallScript(text)  follows script lines (as --script) from the next frame, in place
//                           of any other; returns "" when they loaded, else the problem
//   Module.ringfallRect(name)  [x, y, width, height] in the page's CSS pixels of the shown object
//                           the script's "tap NAME" would tap (for a real touch there), or null
//   Module.ringfallSave     the save's copies: settled(), syncs (finished), pending, unavailable,
//                           heldElsewhere, lastError
//   console                 "ringfall: first frame" after the first frame is drawn, and every
//                           line the program prints

(function () {
  // The canvas's backing follows the device's pixel ratio (SDL reads it), but past 2 a phone's
  // screen shows no more and the GPU fills 2.25 times the pixels of a ratio of 2.
  var ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
              Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratio && ratio.get && ratio.configurable) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return Math.min(2, ratio.get.call(window) || 1); },
    });
  }

  var query = new URLSearchParams(location.search);
  var args = [];
  var scriptUrl = null;
  var haveStore = false;
  query.forEach(function (value, key) {
    if (key === 'script') {
      scriptUrl = value;
      args.push('--script', '/tmp/ringfall.script');
      return;
    }
    if (key === 'args') {
      value.split(/\s+/).filter(Boolean).forEach(function (a) { args.push(a); });
      return;
    }
    if (key === 'bot' && value === 'off') return;
    if (key === 'store') haveStore = true;
    args.push('--' + (key === 'bot' ? 'autoplay' : key));
    if (value !== '') args.push(value);
  });
  if (!haveStore) args.push('--store', '/save/prefs.db');
  Module.arguments = args;
  Module.ringfallState = 'loading';

  // The save's folder lives in memory; a sync copies what changed to IndexedDB in one
  // transaction. One sync at a time; commits during one ask for another after it.
  var save = {
    unavailable: false,
    heldElsewhere: false,
    lastError: '',
    syncs: 0,
    pending: false,   // a commit waits for the frame's end
    running: false,   // a sync is on its way
    again: false,     // a commit came during the running sync
    committed: function () { save.pending = true; },
    endFrame: function () {
      if (!save.pending) return;
      save.pending = false;
      save.sync();
    },
    settled: function () { return save.unavailable || (!save.pending && !save.running && !save.again); },
    sync: function () {
      if (save.unavailable) return;
      if (save.running) {
        save.again = true;
        return;
      }
      save.running = true;
      FS.syncfs(false, function (err) {
        if (err) {
          save.lastError = String(err);
          console.warn('ringfall: the save could not be copied to the browser\'s storage: ' + err);
          finished();
          return;
        }
        // A read after the write is answered only once the write's transaction has committed.
        confirmWritten(finished);
      });
      function finished() {
        save.running = false;
        save.syncs++;
        if (save.again) {
          save.again = false;
          save.sync();
        }
      }
    },
  };
  Module.ringfallSave = save;

  function confirmWritten(done) {
    try {
      var db = IDBFS.dbs['/save'];
      var req = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).count();
      req.onsuccess = req.onerror = function () { done(); };
    } catch (e) {
      done();
    }
  }

  // One tab per save, as one process per save on a desktop. Without the Web Locks API (an
  // insecure context) there is nothing to ask, and the tab plays.
  function holdSaveLock() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('ringfall-save', { ifAvailable: true }, function (lock) {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise(function () {});  // held while the page lives
      }).catch(function () { resolve(true); });
    });
  }

  function noStorage(why) {
    save.unavailable = true;
    save.lastError = String(why);
    console.warn('ringfall: no browser storage (' + why + '); the game is kept in memory only');
    try { FS.unmount('/save'); } catch (e) {}
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    addRunDependency('ringfall-save');
    holdSaveLock().then(function (held) {
      if (!held) {
        save.heldElsewhere = true;
        save.unavailable = true;
        removeRunDependency('ringfall-save');
        return;
      }
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('IndexedDB is not available');
        FS.mount(IDBFS, {}, '/save');
      } catch (e) {
        noStorage(e);
        removeRunDependency('ringfall-save');
        return;
      }
      FS.syncfs(true, function (err) {
        if (err) noStorage(err);
        removeRunDependency('ringfall-save');
      });
    });
    if (scriptUrl) {
      addRunDependency('ringfall-script');
      fetch(scriptUrl).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then(function (text) {
        FS.writeFile('/tmp/ringfall.script', text);
      }).catch(function (e) {
        console.error('ringfall: cannot fetch the script ' + scriptUrl + ': ' + e);
      }).finally(function () { removeRunDependency('ringfall-script'); });
    }
  });

  // A hidden page gets no frames: it pauses (and its save is copied) at once, not at its return.
  document.addEventListener('visibilitychange', function () {
    if (Module._ringfall_set_away) Module._ringfall_set_away(document.hidden ? 1 : 0);
  });

  Module.ringfallDump = function () { return UTF8ToString(Module._ringfall_dump()); };
  Module.ringfallScript = function (text) {
    return Module.ccall('ringfall_script', 'string', ['string'], [text]);
  };
  Module.ringfallRect = function (name) {
    var r = JSON.parse(Module.ccall('ringfall_rect', 'string', ['string'], [name]));
    if (!r) return null;
    // The game's pixels are the canvas's backing pixels; the page's are CSS pixels.
    var box = Module.canvas.getBoundingClientRect();
    var sx = box.width / Module.canvas.width, sy = box.height / Module.canvas.height;
    return [box.left + r[0] * sx, box.top + r[1] * sy, r[2] * sx, r[3] * sy];
  };
  Module.ringfallEnded = function (code) {
    Module.ringfallState = 'ended';
    Module.ringfallExitCode = code;
    if (Module.onRingfallEnded) Module.onRingfallEnded(code);
  };
})();
