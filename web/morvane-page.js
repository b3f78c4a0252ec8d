// The page around the game (morvane.js, built by scripts/build-web): checks
// what the browser offers, keeps save/ and sets/ in its IndexedDB, scales
// the picture, starts the sound on the first key or touch, and offers the
// game one gamepad fed by the on-screen pad and by any real gamepad.
'use strict';

var canvas = document.getElementById('screen');
var message = document.getElementById('message');

function say(text) {
  message.textContent = text;
  message.hidden = false;
}

// The largest whole-number scale of 320x240 that fits the window beside
// the key line (and the pad, when it shows).
function fit() {
  var below = document.getElementById('keys').offsetHeight + 24;
  var beside = 0;
  var pad = document.getElementById('pad');
  if (!pad.hidden && window.matchMedia('(orientation: landscape)').matches) {
    // Held sideways, the pad's two halves stand beside the picture.
    beside = document.getElementById('directions').offsetWidth +
      document.getElementById('buttons').offsetWidth + 48;
  } else if (!pad.hidden) {
    below += pad.offsetHeight;
  }
  var scale = Math.floor(Math.min((window.innerWidth - beside) / 320, (window.innerHeight - below) / 240));
  scale = Math.max(1, scale);
  // A style sheet rule: the browser's SDL clears the canvas's own size.
  document.documentElement.style.setProperty('--scale', scale);
}

// Sound: the browser keeps every audio context suspended until the page
// is touched or a key is pressed, so each context the game makes is
// resumed then.
var audioContexts = [];
['AudioContext', 'webkitAudioContext'].forEach(function(name) {
  var Original = window[name];
  if (!Original) return;
  window[name] = function(options) {
    var context = new Original(options);
    audioContexts.push(context);
    return context;
  };
  window[name].prototype = Original.prototype;
});
function resumeSound() {
  audioContexts.forEach(function(context) {
    if (context.state === 'suspended') context.resume();
  });
}
// A touch is a pointerdown too; the listener never cancels anything.
['keydown', 'pointerdown'].forEach(function(type) {
  document.addEventListener(type, resumeSound, { capture: true, passive: true });
});

// The game's gamepad: axes 0 and 1 are the direction pad, button 0
// confirms, 1 is SELECT, 2 and 3 jump ten levels on and back, as the game
// takes any desktop gamepad. The on-screen pad and the first real gamepad
// (its left stick, its direction buttons, A or START, B or BACK, the
// shoulder buttons) both press it.
var touchAxes = [0, 0];
var touchButtons = [false, false, false, false];
var realGetGamepads = navigator.getGamepads ? navigator.getGamepads.bind(navigator) : null;
var pad = { id: 'Morvane2X pad', index: 0, connected: true, mapping: '', timestamp: 1,
  axes: [0, 0], buttons: [0, 1, 2, 3].map(function() { return { pressed: false, value: 0 }; }) };

function realPad() {
  var pads = realGetGamepads ? realGetGamepads() : [];
  for (var i = 0; i < pads.length; i++) if (pads[i] && pads[i].connected) return pads[i];
  return null;
}

function pressed(real, index) {
  return !!(real && real.buttons[index] && real.buttons[index].pressed);
}

// The state the game reads: called by the game's own event polling.
var padReads = 0;
function gamepadNow() {
  padReads += 1;
  settleReleases();
  var real = realPad();
  var axes = touchAxes.slice();
  if (real) {
    for (var a = 0; a < 2; a++) if (!axes[a] && Math.abs(real.axes[a] || 0) > 0.5) axes[a] = Math.sign(real.axes[a]);
    if (pressed(real, 12)) axes[1] = -1;
    if (pressed(real, 13)) axes[1] = 1;
    if (pressed(real, 14)) axes[0] = -1;
    if (pressed(real, 15)) axes[0] = 1;
  }
  var buttons = [
    touchButtons[0] || pressed(real, 0) || pressed(real, 9),
    touchButtons[1] || pressed(real, 1) || pressed(real, 8),
    touchButtons[2] || pressed(real, 5),
    touchButtons[3] || pressed(real, 4),
  ];
  var changed = axes[0] !== pad.axes[0] || axes[1] !== pad.axes[1];
  buttons.forEach(function(down, i) { changed = changed || down !== pad.buttons[i].pressed; });
  if (changed) {
    pad.axes = axes;
    pad.buttons = buttons.map(function(down) { return { pressed: down, value: down ? 1 : 0 }; });
    pad.timestamp += 1;
  }
  return [pad];
}
navigator.getGamepads = gamepadNow;

// The on-screen pad, on a touch screen: a button is held while a finger
// (or the mouse) is on it, and until the game has looked at the pad a few
// times since: during a touch the browser may hold back the game's timers,
// so that a quick tap would come and go unseen.
var SEENREADS = 4;
var releases = []; // { button, reads, release } of taps let go too early
function settleReleases() {
  releases = releases.filter(function(r) {
    if (--r.reads > 0) return true;
    r.release();
    return false;
  });
}
function setupPad() {
  var padElement = document.getElementById('pad');
  padElement.hidden = false;
  document.documentElement.classList.add('touch');
  document.getElementById('keys').textContent =
    'The pad moves · OK chooses · SELECT goes back, and in play opens the menu · -10 and +10 jump ten levels';
  padElement.querySelectorAll('button').forEach(function(button) {
    var readsAtDown = 0;
    function hold(down, event) {
      event.preventDefault();
      if (down) {
        readsAtDown = padReads;
        // A tap let go too early and pressed again: the finger now holds
        // the button, which the earlier tap's release must not let go.
        releases = releases.filter(function(r) { return r.button !== button; });
      } else if (padReads - readsAtDown < SEENREADS) {
        releases.push({ button: button, reads: SEENREADS - (padReads - readsAtDown),
          release: function() { set(false); } });
        return;
      }
      set(down);
    }
    function set(down) {
      button.classList.toggle('held', down);
      if (button.dataset.axis !== undefined) {
        var axis = Number(button.dataset.axis);
        if (down) touchAxes[axis] = Number(button.dataset.value);
        else if (touchAxes[axis] === Number(button.dataset.value)) touchAxes[axis] = 0;
      } else {
        touchButtons[Number(button.dataset.button)] = down;
      }
    }
    button.addEventListener('pointerdown', function(e) { hold(true, e); });
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function(type) {
      button.addEventListener(type, function(e) { if (button.classList.contains('held')) hold(false, e); });
    });
    button.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  });
}

// IndexedDB can be missing or refused (some private windows): the game then
// plays without keeping anything.
function storageWorks(done) {
  var request;
  try {
    request = window.indexedDB && indexedDB.open('morvane-storage-check');
  } catch (e) {
    request = null;
  }
  if (!request) return done(false);
  request.onsuccess = function() { request.result.close(); done(true); };
  request.onerror = function() { done(false); };
}

// A write error from the game's solution file: the browser refused to keep
// it (a full or refused storage quota). The game goes on.
function reportLine(text) {
  console.error(text);
  if (/error/.test(text) && /\.mvs|save/.test(text))
    say('This run was not saved: the browser refused to store it (' + text + ').');
}

function startGame(withStorage) {
  window.Module = {
    canvas: canvas,
    arguments: [],
    print: function(text) { console.log(text); },
    printErr: reportLine,
    preRun: [function() {
      // The preloaded files may have made /game already.
      ['/game', '/game/save', '/game/sets'].forEach(function(dir) {
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      });
      if (withStorage) {
        FS.mount(IDBFS, {}, '/game/save');
        FS.mount(IDBFS, {}, '/game/sets');
        addRunDependency('morvane-storage');
        FS.syncfs(true, function(error) {
          if (error) {
            // The first save would write the empty folders over what the
            // browser keeps, deleting every stored run: this run keeps
            // nothing instead, and the stored runs stay as they are.
            ['/game/save', '/game/sets'].forEach(function(dir) { FS.unmount(dir); });
            say('Saved games could not be read from this browser (' + error +
              '): they are left as they were, and this run will not be saved.');
          }
          removeRunDependency('morvane-storage');
        });
      }
      FS.chdir('/game');
    }],
    onExit: function() { say('The game has ended. Reload the page to play again.'); },
    onAbort: function(what) { say('The game stopped: ' + what); },
  };
  var script = document.createElement('script');
  script.src = 'morvane.js';
  script.onerror = function() { say('The game (morvane.js) could not be loaded.'); };
  document.body.appendChild(script);
}

if (window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window) setupPad();
window.addEventListener('resize', fit);
fit();
canvas.focus();

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  say('This browser cannot run Morvane2X: it has no WebAssembly. Try a current browser.');
} else {
  storageWorks(function(works) {
    if (!works)
      say('This browser keeps no storage for this page (a private window?): you can play, but nothing will be saved.');
    startGame(works);
  });
}
