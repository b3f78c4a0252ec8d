// The headless runner built for WebAssembly (build-web/morvane-replay.js,
// under node) plays every move script in levels/solutions exactly as the
// native runner does: the same lines, the same exit status. The level set
// is compiled by the WebAssembly level compiler, and must be the native
// build's byte for byte.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root } = require('./browser.js');

const native = (tool) => path.join(root, 'build', tool);
const wasm = (tool) => path.join(root, 'build-web', `${tool}.js`);

function run(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8' });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

test('the WebAssembly level compiler writes the native one\'s level set', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-web-levels-'));
  try {
    const out = path.join(dir, 'lumos.dat');
    const r = run('node', [wasm('morvane-levels'), 'compile', path.join(root, 'levels/lumos.txt'), out]);
    assert.strictEqual(r.status, 0, r.stderr);
    assert.ok(fs.readFileSync(out).equals(fs.readFileSync(native('lumos.dat'))));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('every move script replays under node as it does natively', () => {
  const scripts = [];
  for (const ruleset of ['ms', 'lynx']) {
    const dir = path.join(root, 'levels/solutions', ruleset);
    for (const name of fs.readdirSync(dir).filter((n) => /^\d+\.moves$/.test(n)).sort())
      scripts.push({ ruleset, level: String(parseInt(name, 10)), file: path.join(dir, name) });
  }
  assert.ok(scripts.length > 0);
  for (const s of scripts) {
    const args = ['--ruleset', s.ruleset, '--level', s.level, '--moves', s.file, native('lumos.dat')];
    const want = run(native('morvane-replay'), args);
    const got = run('node', [wasm('morvane-replay'), ...args]);
    assert.deepStrictEqual(got, want, `${s.ruleset} level ${s.level}`);
  }
  console.log(`web: ${scripts.length} move scripts replayed under node as natively`);
});
