// The page's side of the web back end, run before the game's module starts.
//
// Saves: the folder the settings store writes (WebSettingsStore::folder) lives in the browser's
// IndexedDB. It is read back before main runs; after each write the store calls
// chainfallSaveToBrowser, which copies the folder out. Writes that come while a copy is under way
// are folded into one more copy after it. `chainfallSaving` is true until the last copy is done.
//
// Arguments: the page's query turns into the game's command line, `?seed=7&level=levels/x.json`
// into `--seed 7 levels/x.json`.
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

  var args = [];
  new URLSearchParams(typeof location !== 'undefined' ? location.search : '').forEach(function (value, name) {
    if (name === 'level') args.push(value);
    else args.push('--' + name, value);
  });
  Module.arguments = (Module.arguments || []).concat(args);
})();
