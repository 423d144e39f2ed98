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
    const started = performance.now();
    FS.syncfs(false, (err) => {
      syncing = false;
      Module.sudokuLastPersistMs = performance.now() - started;
      Module.sudokuPersistCount = (Module.sudokuPersistCount || 0) + 1;
      if (err) console.warn('sudoku: saving to the browser failed: ' + err);
      if (again) { again = false; persist(); }
    });
  }

  function mountSaves() {
    FS.mkdir(SAVES);
    FS.mount(IDBFS, {}, SAVES);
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
    preRun: [mountSaves],
    print: (text) => console.log(text),
    // The game's own messages on stderr are notices, not page errors.
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      statusBox.textContent = text;
      statusBox.style.display = text ? 'block' : 'none';
    },
    onRuntimeInitialized: () => {
      statusBox.style.display = 'none';
      canvas.focus();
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
