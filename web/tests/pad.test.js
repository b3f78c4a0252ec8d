// The on-screen pad of a phone: a tap too quick for the game to see is held
// until the game has looked at the pad a few times; a finger that presses
// the same button again in that time holds it for as long as it stays.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser.js');

const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// The game's pad as the game reads it, after `reads` more reads.
const readPad = (page, reads) => page.evaluate((n) => {
  let pad;
  for (let i = 0; i < n; i++) pad = navigator.getGamepads()[0];
  return { axes: pad.axes.slice(), buttons: pad.buttons.map((x) => x.pressed) };
}, reads);

test('a quick tap followed by a hold of the same button stays held until the finger lifts', async () => {
  const server = await b.serve();
  const { browser, close } = await b.launch();
  try {
    const { page, errors } = await b.openGame(browser, server.url, phone);
    await b.changedPicture(page, null, 30000, 1000);
    // The finger's events, sent at once: the game reads the pad between
    // none of them, as between the events of a very quick tap.
    // Returns the pad as the game reads it right after them.
    const finger = (selector, types) => page.$eval(selector, (e, list) => {
      for (const type of list)
        e.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, pointerType: 'touch' }));
      const pad = navigator.getGamepads()[0];
      return { axes: pad.axes.slice(), buttons: pad.buttons.map((x) => x.pressed) };
    }, types);
    for (const [selector, held] of [['#pad .right', (p) => p.axes[0] === 1],
      ['#pad [data-button="0"]', (p) => p.buttons[0]]]) {
      await finger(selector, ['pointerdown', 'pointerup', 'pointerleave', 'pointerdown']);
      assert.ok(held(await readPad(page, 10)), `${selector} is held while the finger is on it`);
      await b.sleep(300);
      assert.ok(held(await readPad(page, 10)), `${selector} is still held`);
      await finger(selector, ['pointerup', 'pointerleave']);
      assert.ok(!held(await readPad(page, 10)), `${selector} is let go once the finger lifts`);
      // A single quick tap is still seen, then let go.
      assert.ok(held(await finger(selector, ['pointerdown', 'pointerup', 'pointerleave'])),
        `${selector} is seen after a quick tap`);
      assert.ok(!held(await readPad(page, 10)), `${selector} is let go after the quick tap`);
    }
    assert.deepStrictEqual(errors, [], 'no errors, not even a missing file');
  } finally {
    await close();
    server.stop();
  }
});
