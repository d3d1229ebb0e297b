// The page's side of the web back end, run before the game's module starts.
//
// Saves: the folder the settings store writes (WebSettingsStore::folder) lives in the browser's
// IndexedDB. It is read back before main runs; after each write the store calls
// chainfallSaveToBrowser, which copies the folder out. Writes that come while a copy is under way
// are folded into one more copy after it. `chainfallSaving` is true until the last copy is done.
//
// Arguments: the page's query turns into the game's command line, `?seed=7&level=levels/x.json`
// into `--seed 7 levels/x.json`.
//
// Waking: while nothing moves the game's loop rests (app/web/WebMainLoop.h); every input and every
// change of the page (its size, its visibility) wakes it.
//
// Sound: the browser lets sound start only in answer to a gesture, and a touchstart is none, so the
// sound is resumed on a touch's or a pointer's end, a click and a key as well.
//
// Console: the game's log lines come as "[info] …", "[warning] …" and "[error] …" on standard error,
// and reach the console at their level; anything else on standard error is an error.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var saveFolder = '/chainfall';
  var again = false;
  Module.chainfallSaving = false;
  Module.chainfallSaveErrors = 0;
  Module.chainfallSaveToBrowser = function () {
    if (Module.chainfallSaving) {
      again = true;
      return;
    }
    Module.chainfallSaving = true;
    FS.syncfs(false, function (error) {
      if (error) {
        Module.chainfallSaveErrors++;
        console.error('settings: the browser did not keep the saves (' + error + ')');
      }
      Module.chainfallSaving = false;
      if (again) {
        again = false;
        Module.chainfallSaveToBrowser();
      }
    });
  };

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(saveFolder);
    FS.mount(IDBFS, {}, saveFolder);
    addRunDependency('chainfall-saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('settings: the saves could not be read from the browser (' + error + ')');
      removeRunDependency('chainfall-saves');
    });
  });

  var wakers = ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove', 'touchend',
                'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize', 'focus',
                'blur', 'pageshow'];
  var wake = function () {
    if (Module.calledRun && Module._chainfall_wake) Module._chainfall_wake();
  };
  var gestures = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown', 'keyup'];
  var startSound = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running' && context.state !== 'closed') context.resume();
  };
  if (typeof window !== 'undefined') {
    wakers.forEach(function (type) { window.addEventListener(type, wake, { capture: true, passive: true }); });
    document.addEventListener('visibilitychange', wake);
    gestures.forEach(function (type) { window.addEventListener(type, startSound, { capture: true, passive: true }); });
  }

  Module.printErr = function (text) {
    var level = /^\[(info|warning|error)\] /.exec(text);
    if (!level) console.error(text);
    else if (level[1] === 'info') console.info(text);
    else if (level[1] === 'warning') console.warn(text);
    else console.error(text);
  };

  var args = [];
  new URLSearchParams(typeof location !== 'undefined' ? location.search : '').forEach(function (value, name) {
    if (name === 'level') args.push(value);
    else args.push('--' + name, value);
  });
  Module.arguments = (Module.arguments || []).concat(args);
})();
