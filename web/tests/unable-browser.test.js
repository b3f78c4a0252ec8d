// A browser that lacks what the game needs gets a clear message on the
// page, never a blank one: without WebAssembly no game starts; without
// storage (as in some private windows) the game plays and the page says
// that nothing will be saved.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser.js');

const cases = [
  { name: 'no WebAssembly', take: () => { delete window.WebAssembly; },
    says: /no WebAssembly/, plays: false },
  { name: 'no storage', take: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); },
    says: /nothing will be saved/, plays: true },
];

for (const c of cases) {
  test(`a browser with ${c.name} gets a message`, async () => {
    const server = await b.serve();
    const { browser, close } = await b.launch();
    try {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(c.take);
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 10000 });
      const text = await page.$eval('#message', (m) => m.textContent);
      assert.match(text, c.says);
      // The game's splash shows only where it can run.
      await b.sleep(3000);
      const drawn = (await b.picture(page)).some((v, i) => i % 4 !== 3 && v !== 0);
      assert.strictEqual(drawn, c.plays);
    } finally {
      await close();
      server.stop();
    }
  });
}
