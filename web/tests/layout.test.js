// The page's layout at the window sizes people play in: the picture scaled
// by a whole number, and the picture, the key line and (on a touch screen)
// every button of the on-screen pad inside the window without scrolling,
// no button over the picture; and no error on the way, not even a missing
// file the browser asks for by itself.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser.js');

const windows = [
  { name: 'a desktop window', viewport: { width: 1280, height: 800 }, scale: 3 },
  { name: 'a phone held upright', scale: 1,
    viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } },
  { name: 'a phone held sideways', scale: 1,
    viewport: { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } },
];

const inside = (r, w, h) => r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h;
const overlap = (a, c) => a.x < c.x + c.width && c.x < a.x + a.width &&
  a.y < c.y + c.height && c.y < a.y + a.height;

test('the page loads without an error, and the picture, the key line and the pad all fit the window', async () => {
  const server = await b.serve();
  const { browser, close } = await b.launch();
  try {
    for (const w of windows) {
      const { page, errors } = await b.openGame(browser, server.url, w.viewport);
      // The splash: the game has started.
      await b.changedPicture(page, null, 30000, 1000);
      const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
      const got = await page.evaluate(`(${function(box) {
        return { canvas: box(document.getElementById('screen')), keys: box(document.getElementById('keys')),
          buttons: document.getElementById('pad').hidden ? [] :
            Array.from(document.querySelectorAll('#pad button'), box) };
      }})(${box})`);
      const { width, height } = w.viewport;
      assert.strictEqual(got.canvas.width, 320 * w.scale, `${w.name}: the picture's width`);
      assert.strictEqual(got.canvas.height, 240 * w.scale, `${w.name}: the picture's height`);
      assert.ok(inside(got.canvas, width, height), `${w.name}: the picture is in the window`);
      assert.ok(inside(got.keys, width, height), `${w.name}: the key line is in the window`);
      assert.strictEqual(got.buttons.length, w.viewport.hasTouch ? 8 : 0, `${w.name}: the pad`);
      for (const button of got.buttons) {
        assert.ok(inside(button, width, height), `${w.name}: a pad button is in the window`);
        assert.ok(!overlap(button, got.canvas), `${w.name}: a pad button is off the picture`);
      }
      assert.deepStrictEqual(errors, [], `${w.name}: no errors, not even a missing file`);
      await page.close();
    }
  } finally {
    await close();
    server.stop();
  }
});
