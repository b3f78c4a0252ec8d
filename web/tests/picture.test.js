// The page draws level 1 as the native build does: its first frames of
// play in headless Chromium against `morvane-shot` of the same ticks,
// pixel for pixel. The native game draws in the handheld's 16-bit colours
// (5 bits red, 6 green, 5 blue) and the page in 24-bit ones, so both are
// compared in the 16-bit colours.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const b = require('./browser.js');

const FRAMES = 10;

// A 24-bit BMP as morvane-shot writes it, as 320x240 RGBA.
function readBmp(file) {
  const d = fs.readFileSync(file);
  const offset = d.readUInt32LE(10), w = d.readInt32LE(18), h = d.readInt32LE(22);
  assert.strictEqual(d.readUInt16LE(28), 24);
  const stride = Math.ceil((w * 3) / 4) * 4;
  const out = Buffer.alloc(w * Math.abs(h) * 4);
  for (let y = 0; y < Math.abs(h); y++) {
    const row = offset + (h > 0 ? Math.abs(h) - 1 - y : y) * stride;
    for (let x = 0; x < w; x++) {
      const o = (y * w + x) * 4;
      out[o] = d[row + x * 3 + 2];
      out[o + 1] = d[row + x * 3 + 1];
      out[o + 2] = d[row + x * 3];
      out[o + 3] = 255;
    }
  }
  return out;
}

// The first pixel whose 16-bit colours differ, or -1.
function firstDifference(a, c) {
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] >> 3 !== c[i] >> 3 || a[i + 1] >> 2 !== c[i + 1] >> 2 || a[i + 2] >> 3 !== c[i + 2] >> 3)
      return i / 4;
  }
  return -1;
}

test('the first frames of level 1 are the native game\'s, pixel for pixel', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-web-shots-'));
  const server = await b.serve();
  const { browser, close } = await b.launch();
  try {
    // Native frames of the first ticks.
    const shots = new Map();
    for (let tick = 0; tick < FRAMES; tick++) {
      const out = path.join(dir, `${tick}.bmp`);
      const r = spawnSync(path.join(b.root, 'build/morvane-shot'), ['--ruleset', 'lynx', '--level', '1',
        '--tick', String(tick), '--root', path.join(b.root, 'build/game'), '--out', out,
        path.join(b.root, 'build/lumos.dat')], { encoding: 'utf8' });
      assert.strictEqual(r.status, 0, r.stderr);
      shots.set(tick, readBmp(out));
    }

    const { page } = await b.openGame(browser, server.url, { width: 800, height: 600 });
    const input = b.keyboard(page);
    await b.toLevelSelect(page, input);
    // Each frame as it reaches the canvas.
    await page.evaluate((count) => {
      window.frames = [];
      Module.onFrame = () => {
        if (window.frames.length >= count) return;
        const c = document.getElementById('screen');
        window.frames.push(Array.from(c.getContext('2d').getImageData(0, 0, 320, 240).data));
      };
    }, FRAMES);
    await input.press('confirm');
    await page.waitForFunction((count) => window.frames.length >= count, { timeout: 10000 }, FRAMES);
    const frames = (await page.evaluate(() => window.frames)).map((f) => Buffer.from(f));

    // The page's frame k is drawn after tick k, as the shot of that tick.
    frames.forEach((frame, k) => {
      const at = firstDifference(frame, shots.get(k));
      assert.strictEqual(at, -1, `frame ${k} differs from the shot of tick ${k} at ` +
        `(${at % 320}, ${Math.floor(at / 320)})`);
    });
    const distinct = new Set(frames.map((f) => f.toString('base64'))).size;
    console.log(`web: the first ${frames.length} frames of level 1 (${distinct} different) ` +
      'match the native shots in 16-bit colour');
  } finally {
    await close();
    server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
