// The page's side of the browser version: where saves live, when they reach the browser's
// storage, a second tab on the same saves, links, sharing and audio after the first gesture.
// The game itself is the same program as on the desktop; it reaches these through `Module`.
'use strict';

(function () {
  const statusBox = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const SAVES = '/saves';

  // Writes the saves folder to IndexedDB. Calls that arrive while a sync runs are folded into
  // one more sync right after it, so the last change always reaches the storage.
  let syncing = false;
  let again = false;
  function persist() {
    if (typeof FS === 'undefined' || !Module.sudokuSavesMounted) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.sudokuPersisting = true;
    const started = performance.now();
    FS.syncfs(false, (err) => {
      syncing = false;
      Module.sudokuPersisting = again;
      Module.sudokuLastPersistMs = performance.now() - started;
      Module.sudokuPersistCount = (Module.sudokuPersistCount || 0) + 1;
      if (err) console.warn('sudoku: saving to the browser failed: ' + err);
      if (again) { again = false; persist(); }
      rememberTheme();
    });
  }

  // Every write into the saves folder (the store's database and its journal) is copied to
  // the browser's storage right after the game's current frame: the writes of one move go
  // together, and nothing waits for a timer.
  let queued = false;
  function changed(path) {
    if (!path || !path.startsWith(SAVES + '/') || queued) return;
    queued = true;
    Promise.resolve().then(() => { queued = false; persist(); });
  }

  function mountSaves() {
    FS.mkdir(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    const watch = (name, pathOf) => {
      const inner = FS[name];
      FS[name] = function (...args) {
        const result = inner.apply(this, args);
        changed(pathOf(...args));
        return result;
      };
    };
    watch('write', (stream) => stream && stream.path);
    watch('ftruncate', (fd) => { const st = FS.getStream(fd); return st && st.path; });
    watch('truncate', (p) => (typeof p === 'string' ? FS.lookupPath(p).path || p : ''));
    watch('unlink', (p) => p);
    watch('rename', (from) => from);
    Module.addRunDependency('saves');
    const load = () => FS.syncfs(true, (err) => {
      if (err) console.warn('sudoku: reading saves from the browser failed: ' + err);
      Module.sudokuSavesMounted = !Module.sudokuSecondCopy;
      Module.removeRunDependency('saves');
    });
    // One tab at a time owns the saves; another is told its changes are not kept, as a second
    // running copy is on the desktop. The lock is held for the page's whole life.
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('sudoku-saves', { ifAvailable: true }, (lock) => {
        Module.sudokuSecondCopy = !lock;
        load();
        return lock ? new Promise(() => {}) : undefined;
      });
    } else {
      Module.sudokuSecondCopy = false;
      load();
    }
  }

  // Board themes' sheets come in packs of their own (themes/Sudoku_<name>.js and .data).
  // The theme in use last time is loaded before the game starts; the others follow once the
  // menu is up. Indexed like the game's theme numbers (THEME_PLIST_FILES in the board's ids;
  // tiles is in the main pack, glass has no sheet).
  const THEME_PACKS = ['', 'Sudoku_Metal', 'Sudoku_Wood', 'Sudoku_Chalkboard', 'Sudoku_Fabric',
    '', 'Sudoku_NightMode', 'Sudoku_Coffee'];
  const THEME_MEMO = 'sudoku-theme-pack';
  const packs = {};
  function loadPack(name) {
    if (!name) return Promise.resolve();
    if (!packs[name]) {
      packs[name] = new Promise((done) => {
        const script = document.createElement('script');
        script.src = 'themes/' + name + '.js';
        script.onload = done;
        script.onerror = () => { console.warn('sudoku: theme pack ' + name + ' did not load'); done(); };
        document.body.appendChild(script);
      });
    }
    return packs[name];
  }
  function rememberTheme() {
    try {
      const answer = JSON.parse(Module.ccall('sudoku_automation', 'string', ['string'],
        ['key KEY_SELECTED_THEME']));
      const name = THEME_PACKS[answer.value] || '';
      localStorage.setItem(THEME_MEMO, name);
      return name;
    } catch (e) {
      return '';
    }
  }
  function preloadRememberedTheme() {
    let name = '';
    try { name = localStorage.getItem(THEME_MEMO) || ''; } catch (e) { /* private mode */ }
    if (!THEME_PACKS.includes(name) || !name) return;
    Module.addRunDependency('theme');
    loadPack(name).then(() => Module.removeRunDependency('theme'));
  }
  function loadOtherThemes() {
    const first = rememberTheme();
    loadPack(first).then(() => THEME_PACKS.reduce((chain, name) => chain.then(() => loadPack(name)),
      Promise.resolve()));
  }

  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['pointerdown', 'keydown', 'touchend'].forEach((type) =>
    window.addEventListener(type, resumeAudio, { capture: true }));

  // Whatever is still queued reaches the storage when the tab is hidden or closed.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);

  window.Module = {
    canvas: canvas,
    arguments: ['--data-dir', SAVES],
    preRun: [mountSaves, preloadRememberedTheme],
    locateFile: (file, prefix) => (file.startsWith('Sudoku_') ? 'themes/' : prefix) + file,
    print: (text) => console.log(text),
    // The game's own messages on stderr are notices, not page errors.
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      if (Module.calledRun) text = ''; // theme packs report their downloads too; the game is up
      statusBox.textContent = text;
      statusBox.style.display = text ? 'block' : 'none';
    },
    onRuntimeInitialized: () => {
      statusBox.style.display = 'none';
      canvas.focus();
      setTimeout(loadOtherThemes, 0);
    },
    sudokuPersist: persist,
    sudokuOpenUrl: (url) => { window.open(url, '_blank', 'noopener'); return true; },
    // Web Share where the browser has it, else the clipboard.
    sudokuShare: (text) => {
      if (navigator.share) {
        navigator.share({ text: text }).catch(() => {});
        return true;
      }
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(() => {});
        return true;
      }
      return false;
    },
  };
})();
