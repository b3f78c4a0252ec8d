// What the browser tests share: a static server for build-web/web on a free
// port of 127.0.0.1, Debian's Chromium started headless with a fresh
// profile, and helpers to read the game's picture.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const webdir = path.join(root, 'build-web/web');

// A port nothing listens on now, chosen by the system.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(port, deadline) {
  while (Date.now() < deadline) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the web server did not start');
}

// python3's static server over build-web/web.
async function serve() {
  const port = await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
    '--directory', webdir], { stdio: 'ignore' });
  await waitForServer(port, Date.now() + 10000);
  return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill() };
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args,
    headless: true, pipe: true });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The canvas's 320x240 RGBA pixels, as the game last drew them.
async function picture(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s);
  });
  return Buffer.from(data, 'base64');
}

// Waits until the picture differs from `before` and then holds still for
// `settle` ms; returns it.
async function changedPicture(page, before, timeout = 20000, settle = 400) {
  const deadline = Date.now() + timeout;
  let last = await picture(page);
  let since = Date.now();
  while (Date.now() < deadline) {
    await sleep(100);
    const now = await picture(page);
    if (!now.equals(last)) {
      last = now;
      since = Date.now();
    } else if ((!before || !now.equals(before)) && Date.now() - since >= settle) {
      return now;
    }
  }
  throw new Error('the picture did not change and settle in time');
}

// A key held for a moment, as a person presses it.
async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(80);
  await page.keyboard.up(key);
}

// Splash, main menu, level select, by `input` (keys or touches): each step
// waits for the picture to change and settle. Returns the level select
// screen.
async function toLevelSelect(page, input) {
  let shown = await changedPicture(page, null, 30000, 1000);
  for (let i = 0; i < 2; i++) {
    await input.press('confirm');
    shown = await changedPicture(page, shown);
  }
  return shown;
}

// The desktop's keys.
function keyboard(page) {
  const keys = { confirm: 'Enter', N: 'ArrowUp', W: 'ArrowLeft', S: 'ArrowDown', E: 'ArrowRight' };
  return {
    press: (name) => press(page, keys[name]),
    hold: (name) => page.keyboard.down(keys[name]),
    release: (name) => page.keyboard.up(keys[name]),
  };
}

// Fingers on the on-screen pad.
function touches(page) {
  const buttons = { confirm: '[data-button="0"]', N: '.up', W: '.left', S: '.down', E: '.right' };
  const centre = (name) => page.$eval(`#pad ${buttons[name]}`, (e) => {
    const r = e.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  });
  const hold = async (name) => {
    const [x, y] = await centre(name);
    await page.touchscreen.touchStart(x, y);
  };
  const release = () => page.touchscreen.touchEnd();
  return {
    press: async (name) => { await hold(name); await sleep(80); await release(); },
    hold,
    release,
  };
}

// A gamepad in the browser's standard layout (A is button 0, the direction
// buttons 12-15), put in place of the browser's own before the page loads.
async function installGamepad(page) {
  await page.evaluateOnNewDocument(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testGamepad = { id: 'test pad', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0], buttons };
    Object.defineProperty(navigator, 'getGamepads',
      { configurable: true, writable: true, value: () => [window.testGamepad] });
  });
}

// Its buttons, pressed by the test.
function gamepad(page) {
  const buttons = { confirm: 0, N: 12, S: 13, W: 14, E: 15 };
  const set = (name, down) => page.evaluate((i, d) => {
    window.testGamepad.buttons[i] = { pressed: d, value: d ? 1 : 0 };
    window.testGamepad.timestamp += 1;
  }, buttons[name], down);
  return {
    press: async (name) => { await set(name, true); await sleep(80); await set(name, false); },
    hold: (name) => set(name, true),
    release: (name) => set(name, false),
  };
}

// Opens the page in a new tab of `browser`, sized like `viewport`.
async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e) + ' ' + (e.stack || '') + ' errno ' + e.errno));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  if (viewport) await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors };
}

module.exports = { root, webdir, serve, launch, sleep, press, picture, changedPicture, openGame,
  toLevelSelect, keyboard, touches, installGamepad, gamepad };
