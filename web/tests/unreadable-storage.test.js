// Runs the browser keeps that cannot be read back when the page loads stay
// kept: the game plays on without them and saves nothing over them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser.js');

// The game's folders, written through to the browser's storage as the
// game's own saves do.
const store = (page, name) => page.evaluate((file) => new Promise((resolve, reject) => {
  FS.writeFile(file, 'a run');
  FS.syncfs(false, (error) => (error ? reject(new Error(String(error))) : resolve()));
}), name);
const exists = (page, name) => page.evaluate((file) => FS.analyzePath(file).exists, name);

test('stored runs that cannot be read are left as they were, and the run is not saved', async () => {
  const server = await b.serve();
  const { browser, close } = await b.launch();
  try {
    const first = await b.openGame(browser, server.url);
    await b.changedPicture(first.page, null, 30000, 1000);
    await store(first.page, '/game/save/kept.mvs');
    await first.page.close();

    // The browser fails to read what it keeps while the page loads, and
    // reads it again later.
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const open = IDBIndex.prototype.openKeyCursor;
      window.readsFail = true;
      IDBIndex.prototype.openKeyCursor = function(...args) {
        if (!window.readsFail) return open.apply(this, args);
        throw new DOMException('The stored data could not be read.', 'UnknownError');
      };
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await b.changedPicture(page, null, 30000, 1000);
    assert.match(await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent)),
      /could not be read.*will not be saved/);
    await page.evaluate(() => { window.readsFail = false; });
    await store(page, '/game/save/other.mvs');
    await page.close();

    const last = await b.openGame(browser, server.url);
    await b.changedPicture(last.page, null, 30000, 1000);
    assert.ok(await exists(last.page, '/game/save/kept.mvs'), 'the stored run is still there');
    assert.ok(!(await exists(last.page, '/game/save/other.mvs')), 'nothing of the unread run was kept');
    assert.deepStrictEqual(first.errors.concat(last.errors), []);
  } finally {
    await close();
    server.stop();
  }
});
