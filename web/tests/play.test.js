// The web page in headless Chromium: from the splash through the menu into
// level 1, won in real time with the moves of its move script (by keys, a
// gamepad or touches on the on-screen pad), then a reload. Where the browser keeps the run, the game opens level 2 (the
// first not won) and shows level 1 solved; where it refuses to store it,
// the game goes on, the page says the run was not saved, and level 1 is
// still unsolved after the reload. Prints the page's figures during play:
// the interval between frames and the main thread's busy share.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser.js');

const TICK = 50; // milliseconds a tick under the Lynx rules, the first pack's

const desktop = { width: 800, height: 600 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

const cases = [
  { name: 'keys', viewport: desktop, input: b.keyboard, kept: true },
  { name: 'touches on the on-screen pad of a phone', viewport: phone, input: b.touches, kept: true },
  { name: 'a gamepad', viewport: desktop, input: b.gamepad, kept: true, setup: b.installGamepad },
  { name: 'keys, the browser refusing to store anything', viewport: desktop, input: b.keyboard,
    kept: false, refuse: true },
];

function moves(file) {
  return fs.readFileSync(file, 'utf8').split('\n').map((l) => l.replace(/#.*/, ''))
    .join(' ').split(/\s+/).filter(Boolean).map((t) => {
      const [tick, move] = t.split(':');
      return { tick: Number(tick), move };
    });
}

function figures(times) {
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((x, y) => x - y);
  const mean = gaps.reduce((s, g) => s + g, 0) / gaps.length;
  const p95 = gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))];
  return { mean, p95, count: gaps.length };
}

// Holds each move's direction from two ticks before the tick it is taken
// until two ticks before the next one: the hero decides every fourth tick,
// and the direction is held in the middle of that window whatever the
// jitter.
async function playScript(input, script) {
  const start = Date.now();
  let held = null;
  for (const { tick, move } of script) {
    assert.ok(['N', 'W', 'S', 'E'].includes(move), `move ${move} is one direction`);
    const at = start + Math.max(0, (tick - 2) * TICK);
    if (at > Date.now()) await b.sleep(at - Date.now());
    if (held !== move) {
      if (held) await input.release(held);
      await input.hold(move);
      held = move;
    }
  }
  await b.sleep(4 * TICK);
  if (held) await input.release(held);
}

for (const c of cases) {
  test(`level 1 won with ${c.name}, then a reload`, async () => {
    const server = await b.serve();
    const { browser, close } = await b.launch();
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.setViewport(c.viewport);
      if (c.setup) await c.setup(page);
      // A full quota: every write to IndexedDB fails as the browser fails it.
      if (c.refuse) {
        await page.evaluateOnNewDocument(() => {
          IDBObjectStore.prototype.put = function() {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          };
        });
      }
      await page.goto(server.url, { waitUntil: 'load' });
      const input = c.input(page);

      const level1 = await b.toLevelSelect(page, input);
      // The game's sound plays once the page has been pressed.
      assert.ok(await page.evaluate(() => audioContexts.length > 0 &&
        audioContexts.every((context) => context.state === 'running')), 'the sound runs');
      await input.press('E');
      const level2 = await b.changedPicture(page, level1);
      await input.press('W');
      assert.ok((await b.changedPicture(page, level2)).equals(level1), 'back on level 1');

      await page.evaluate(() => {
        window.frameTimes = [];
        Module.onFrame = () => window.frameTimes.push(performance.now());
      });
      const before = await page.metrics();
      await input.press('confirm');
      // Tick 0 is the level's first frame.
      await page.waitForFunction(() => window.frameTimes.length > 0, { timeout: 5000 });
      await playScript(input, moves(path.join(b.root, 'levels/solutions/lynx/01.moves')));
      const after = await page.metrics();
      const f = figures(await page.evaluate(() => window.frameTimes));
      const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
      console.log(`web (${c.name}): ${f.count} frames in play, interval mean ${f.mean.toFixed(1)} ms, ` +
        `p95 ${f.p95.toFixed(1)} ms, main thread busy ${(100 * busy).toFixed(1)} %`);

      // The score screen: the level was won.
      const score = await b.changedPicture(page, null, 10000, 1000);
      assert.ok(!score.equals(level1));
      await b.sleep(1000);
      const message = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
      if (c.kept) assert.strictEqual(message, '');
      else assert.match(message, /not saved/);

      await page.reload({ waitUntil: 'load' });
      const shown = await b.toLevelSelect(page, input);
      if (c.kept) {
        assert.ok(shown.equals(level2), 'after the reload the game opens level 2, the first not won');
        await input.press('W');
        assert.ok(!(await b.changedPicture(page, shown)).equals(level1), 'level 1 shows as solved');
      } else {
        assert.ok(shown.equals(level1), 'after the reload level 1 is still the first not won');
      }
      assert.deepStrictEqual(errors, []);
      // Generous bounds only: the figures themselves are what counts.
      assert.ok(f.mean < 75 && busy < 0.5, 'the page keeps up with the game');
    } finally {
      await close();
      server.stop();
    }
  });
}
