// Before the game's main: its arguments from the page address, its data folder in the browser's
// storage, and its log lines at the console level they carry.
Module['arguments'] = new URLSearchParams(location.search).getAll('arg');

// "[E] ..." lines of the game's log are errors, "[W] ..." warnings.
Module['printErr'] = function (text) {
  if (text.startsWith('[E]')) console.error(text);
  else if (text.startsWith('[W]')) console.warn(text);
  else console.log(text);
};
Module['print'] = function (text) { console.log(text); };
Module['onAbort'] = function (what) { console.error('游戏已中止: ' + what); };

// The settings and the pending battle reports live in the data folder, kept in IndexedDB: read
// back before main, written back after every file the game replaces (one write at a time).
var hordeDataDir = '/persistent';
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  ENV['HORDE_DATA_DIR'] = hordeDataDir;
  FS.mkdir(hordeDataDir);
  FS.mount(IDBFS, {}, hordeDataDir);
  addRunDependency('horde-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('浏览器存储无法读取: ' + error);
    removeRunDependency('horde-data');
  });
}]);
Module['persistData'] = (function () {
  var running = false, again = false;
  function sync() {
    running = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('浏览器存储无法写入: ' + error);
      running = false;
      if (again) { again = false; sync(); }
    });
  }
  return function () { if (running) again = true; else sync(); };
})();

// A file of the game's file system as base64 ("" when missing): the pictures it saved.
Module['readFileBase64'] = function (path) {
  try {
    var bytes = FS.readFile(path), text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  } catch (e) { return ''; }
};

// The names in a folder of the game's file system, for whoever drives the page (the browser test
// watches the pictures the game saves there).
Module['listFolder'] = function (dir) {
  try { return FS.readdir(dir).filter(function (n) { return n !== '.' && n !== '..'; }); } catch (e) { return []; }
};
