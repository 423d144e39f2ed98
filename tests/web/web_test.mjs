// Plays the browser version in headless Chromium through the real page: real mouse clicks
// on the canvas, the game's automation protocol only to find where to click and to read the
// store. Checks that a game survives a reload, that language and theme change, and that the
// console shows no error. Prints the start and save figures.
//
//   node tests/web/web_test.mjs URL [SCREENSHOT_DIR]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const url = process.argv[2];
const shots = process.argv[3] || '';
if (!url) {
  console.error('usage: web_test.mjs URL [SCREENSHOT_DIR]');
  process.exit(2);
}

function chromiumPath() {
  if (process.env.SUDOKU_CHROMIUM) return process.env.SUDOKU_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // next
    }
  }
  throw new Error('no chromium on PATH; set SUDOKU_CHROMIUM');
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const profile = mkdtempSync(path.join(tmpdir(), 'sudoku-web-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath(),
  headless: true,
  viewport: { width: 480, height: 800 },
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
const page = context.pages()[0] || await context.newPage();
const consoleErrors = [];
page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
page.on('pageerror', (e) => consoleErrors.push(String(e)));

const SLIDE = 700; // a screen change and a little more, in ms

async function cmd(line) {
  const text = await page.evaluate((l) => Module.ccall('sudoku_automation', 'string', ['string'], [l]), line);
  return text ? JSON.parse(text) : {};
}
async function visible(name) {
  const r = await cmd(`find ${name}`);
  return Boolean(r.ok && r.node.visibleInTree);
}
async function key(name) {
  return (await cmd(`key ${name}`)).value;
}
// A real click at the centre of a node: design units (origin bottom-left, 480 x 800)
// mapped onto the canvas as the game letterboxes it.
async function click(name, button = 'left') {
  const r = await cmd(`find ${name}`);
  if (!r.ok || !r.node.visibleInTree) throw new Error(`cannot click ${name}: ${JSON.stringify(r)}`);
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / 480, box.height / 800);
  const left = box.x + (box.width - 480 * scale) / 2;
  const top = box.y + (box.height - 800 * scale) / 2;
  const [x, y] = r.node.world;
  await page.mouse.click(left + x * scale, top + (800 - y) * scale, { button });
  await frames(2); // the game takes input at its next animation frame
}
function frames(n) {
  return page.evaluate((count) => new Promise((done) => {
    const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : done());
    step(count);
  }), n);
}
async function waitFor(name, ms = 5000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await visible(name)) return true;
    await page.waitForTimeout(50);
  }
  return false;
}
async function open() {
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  const menu = await waitFor('MainMenuScene', 10000);
  return { menu, ms: Date.now() - started };
}
async function shot(name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}
function cell(index, filled = false) {
  return `${filled ? 'cellFilled' : 'cellEmpty'}_${Math.floor(index / 9) + 1}_${(index % 9) + 1}`;
}
// Writes reach IndexedDB a moment after the move; wait until the page says so.
async function savedSince(count) {
  await page.waitForFunction((c) => (Module.sudokuPersistCount || 0) > c && !Module.sudokuPersisting,
    count, { timeout: 5000 });
}
const persistCount = () => page.evaluate(() => Module.sudokuPersistCount || 0);

try {
  // A first visit, then the start figure on a second (the browser's cache warm).
  let first = await open();
  check(first.menu, `the main menu appears (first visit ${first.ms} ms)`);
  const warm = await open();
  check(warm.menu, `the main menu appears again (${warm.ms} ms to an interactive menu)`);
  await shot('web-menu.png');

  await click('btnPlay');
  check(await waitFor('ChapterSelectScene'), 'Play opens the difficulty screen');
  await page.waitForTimeout(SLIDE);
  if (await visible('btnTrainingmode')) await click('btnTrainingmode');
  await click('btnEasy');
  check(await waitFor('GameplayScene'), 'an easy game starts');
  await page.waitForTimeout(SLIDE);

  const solution = await key('KEY_GAME_SOLUTION');
  let board = await key('KEY_GAME_LEVEL');
  const empty = [...board].map((c, i) => (c === '0' ? i : -1)).filter((i) => i >= 0);

  // A right digit.
  const right = empty[0];
  let before = await persistCount();
  await click(cell(right));
  await click(`footerBlock${solution[right]}`);
  board = await key('KEY_GAME_LEVEL');
  check(board[right] === solution[right], `a right digit goes in (cell ${right})`);
  const t0 = Date.now();
  await savedSince(before);
  const saveMs = Date.now() - t0;
  await page.waitForTimeout(900);

  // A wrong digit in another cell.
  const target = empty[1];
  const wrong = [1, 2, 3, 4, 5, 6, 7, 8, 9].find((d) => String(d) !== solution[target]);
  await click(cell(target));
  await click(`footerBlock${wrong}`);
  check((await key('KEY_WRONG_ATTEMPTS')) === 1, 'a wrong digit is counted');
  await page.waitForTimeout(700);

  // A note.
  const noteCell = empty[2];
  await click('btnPencil');
  await click(cell(noteCell));
  await click(`btnNoteOn${solution[noteCell]}`);
  check((await key(`KEY_NOTES_${noteCell}`)) === solution[noteCell], 'a note goes in');
  await shot('web-board.png');
  before = await persistCount();
  await savedSince(before - 1);
  const stored = {
    level: await key('KEY_GAME_LEVEL'),
    wrong: await key('KEY_WRONG_ATTEMPTS'),
    note: await key(`KEY_NOTES_${noteCell}`),
  };
  await page.waitForTimeout(1000);

  // Reload one second later: the game resumes with the digit, the mistake and the note.
  const again = await open();
  check(again.menu, 'the menu appears after a reload');
  await click('btnPlay');
  await waitFor('ChapterSelectScene');
  await page.waitForTimeout(SLIDE);
  const resume = await cmd('find btnResume');
  check(resume.ok && resume.node.enabled, 'the game is offered for resuming');
  await click('btnResume');
  check(await waitFor('GameplayScene'), 'the game resumes');
  await page.waitForTimeout(SLIDE);
  check((await key('KEY_GAME_LEVEL')) === stored.level, 'the digit survived the reload');
  check((await key('KEY_WRONG_ATTEMPTS')) === stored.wrong, 'the mistake survived the reload');
  check((await key(`KEY_NOTES_${noteCell}`)) === stored.note, 'the note survived the reload');
  check(await visible(cell(right, true)), 'the board shows the digit');

  // Language, from the main menu's flag.
  await open();
  const langBefore = await key('KEY_SELECTED_LANGUAGE');
  await click('btnLanguage');
  await page.waitForTimeout(SLIDE);
  const lang = langBefore === 2 ? 'btnGerman' : 'btnFrench';
  await click(lang);
  await page.waitForTimeout(SLIDE);
  const langAfter = await key('KEY_SELECTED_LANGUAGE');
  check(langAfter !== langBefore, `the language changes (${langBefore} -> ${langAfter})`);

  // Theme, from the board's theme button.
  await open();
  const themeBefore = await key('KEY_SELECTED_THEME');
  await click('btnPlay');
  await waitFor('ChapterSelectScene');
  await page.waitForTimeout(SLIDE);
  await click(await visible('btnResume') ? 'btnResume' : 'btnEasy');
  await waitFor('GameplayScene');
  await page.waitForTimeout(SLIDE);
  await click('btnThemes');
  await page.waitForTimeout(SLIDE);
  await click(themeBefore === 3 ? 'btnMetal' : 'btnDarkWood');
  await page.waitForTimeout(SLIDE);
  const themeAfter = await key('KEY_SELECTED_THEME');
  check(themeAfter !== themeBefore, `the theme changes (${themeBefore} -> ${themeAfter})`);
  await shot('web-board-theme.png');

  // A second tab on the same saves is told that its changes are not kept.
  const second = await context.newPage();
  const secondNotes = [];
  second.on('console', (m) => secondNotes.push(m.text()));
  await second.goto(url);
  await second.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await second.waitForTimeout(500);
  check(await second.evaluate(() => Module.sudokuSecondCopy === true) &&
    secondNotes.some((t) => /another tab/.test(t)), 'a second tab is told its changes are not kept');
  await second.close();

  check(consoleErrors.length === 0, `no error in the console${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
  console.log(`figures: start ${warm.ms} ms (warm), ${first.ms} ms (first visit); save ${saveMs} ms`);
} catch (e) {
  check(false, `the run went through: ${e.stack || e}`);
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
