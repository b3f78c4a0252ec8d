// The web page in headless Chromium: from the splash through the menu into
// level 1, won with the keys of its move script in real time, and a reload
// that finds it solved (the game then opens level 2, the first not won).
// Prints the page's figures during play: the interval between frames and
// the main thread's busy share.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser.js');

const TICK = 50; // milliseconds a tick under the Lynx rules, the first pack's
const KEYS = { N: 'ArrowUp', W: 'ArrowLeft', S: 'ArrowDown', E: 'ArrowRight' };

function moves(file) {
  return fs.readFileSync(file, 'utf8').split('\n').map((l) => l.replace(/#.*/, ''))
    .join(' ').split(/\s+/).filter(Boolean).map((t) => {
      const [tick, move] = t.split(':');
      return { tick: Number(tick), move };
    });
}

// Splash, main menu, level select: each step waits for the picture to
// change and settle.
async function toLevelSelect(page) {
  let shown = await b.changedPicture(page, null, 30000, 1000);
  for (let i = 0; i < 2; i++) {
    await b.press(page, 'Enter');
    shown = await b.changedPicture(page, shown);
  }
  return shown;
}

function figures(times) {
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((x, y) => x - y);
  const mean = gaps.reduce((s, g) => s + g, 0) / gaps.length;
  const p95 = gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))];
  return { mean, p95, count: gaps.length };
}

// Holds each move's direction from two ticks before the tick it is taken
// until two ticks before the next one: the hero decides every fourth tick,
// and the key is down in the middle of that window whatever the jitter.
async function playScript(page, script) {
  const start = Date.now();
  let held = null;
  for (const { tick, move } of script) {
    const key = KEYS[move];
    assert.ok(key, `move ${move} has no key`);
    const at = start + Math.max(0, (tick - 2) * TICK);
    if (at > Date.now()) await b.sleep(at - Date.now());
    if (held !== key) {
      if (held) await page.keyboard.up(held);
      await page.keyboard.down(key);
      held = key;
    }
  }
  await b.sleep(4 * TICK);
  if (held) await page.keyboard.up(held);
}

test('level 1 is won with its move script and stays solved after a reload', async () => {
  const server = await b.serve();
  const { browser, close } = await b.launch();
  try {
    const { page, errors } = await b.openGame(browser, server.url, { width: 800, height: 600 });
    const level1 = await toLevelSelect(page);
    await b.press(page, 'ArrowRight');
    const level2 = await b.changedPicture(page, level1);
    await b.press(page, 'ArrowLeft');
    assert.ok((await b.changedPicture(page, level2)).equals(level1), 'back on level 1');

    await page.evaluate(() => {
      window.frameTimes = [];
      Module.onFrame = () => window.frameTimes.push(performance.now());
    });
    const before = await page.metrics();
    await b.press(page, 'Enter');
    // Tick 0 is the level's first frame.
    await page.waitForFunction(() => window.frameTimes.length > 0, { timeout: 5000 });
    const script = moves(path.join(b.root, 'levels/solutions/lynx/01.moves'));
    await playScript(page, script);
    const after = await page.metrics();
    const times = await page.evaluate(() => window.frameTimes);
    const f = figures(times);
    const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
    console.log(`web: play frames ${f.count}, interval mean ${f.mean.toFixed(1)} ms, ` +
      `p95 ${f.p95.toFixed(1)} ms, main thread busy ${(100 * busy).toFixed(1)} %`);

    // The score screen, then the save is in the browser's storage.
    await page.screenshot({ path: path.join(require('node:os').tmpdir(), 'morvane-web-after-play.png') });
    const score = await b.changedPicture(page, null, 10000, 1000);
    assert.ok(!score.equals(level1));
    await b.sleep(1000);
    const saved = await page.evaluate(() => FS.readdir('/game/save'));
    assert.ok(saved.includes('lumos-lynx.dac.mvs'), `saved: ${saved}`);

    await page.reload({ waitUntil: 'load' });
    const shown = await toLevelSelect(page);
    assert.ok(shown.equals(level2), 'after the reload the game opens level 2, the first not won');
    await b.press(page, 'ArrowLeft');
    const solved = await b.changedPicture(page, shown);
    assert.ok(!solved.equals(level1), 'level 1 shows as solved');
    assert.deepStrictEqual(errors.filter((e) => !/404|favicon|willReadFrequently/.test(e)), []);
    // Generous bounds only: the figures themselves are what counts.
    assert.ok(f.mean < 75 && busy < 0.5, 'the page keeps up with the game');
  } finally {
    await close();
    server.stop();
  }
});
