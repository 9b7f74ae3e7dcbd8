// The touch controls, shown on a device whose pointer is a finger (pointer: coarse): a movement
// pad that holds the game's W A S D keys as the finger moves round it (eight directions), and
// buttons that hold G (attack), J (LimitBreak), H (next weapon), Ctrl (previous weapon) and 1 to
// 4 (the weapons; a finger on one and another on a second makes a combination, as two keys do).
// Each control holds its key through the page's one key path, so the game sees keys as from a
// keyboard (repeated while held, as a keyboard repeats), and any number of fingers play at once.
'use strict';

window.Zentrix = window.Zentrix || {};

(function () {
  const $ = (id) => document.getElementById(id);
  const move = $('touch-move');
  const act = $('touch-act');
  const pad = $('touch-pad');
  const knob = pad.querySelector('.pad-knob');
  const coarse = window.matchMedia('(pointer: coarse)');
  const W = 0x57;
  const A = 0x41;
  const S = 0x53;
  const D = 0x44;
  // Within this part of the pad's radius round its centre the ship holds still.
  const kDeadZone = 0.25;

  function page() {
    return Module.zentrixPage;
  }

  function shown() {
    return coarse.matches;
  }

  function portrait() {
    return window.innerHeight > window.innerWidth;
  }

  // The room the controls take beside (landscape) or below (portrait) the play area.
  Zentrix.touchRoom = () => {
    if (!shown()) return { width: 0, height: 0, fill: false };
    const gap = 16;
    const below = Math.max(move.offsetHeight, act.offsetHeight) || 180;
    const beside = Math.max(move.offsetWidth, act.offsetWidth) || 150;
    return portrait() ? { width: 0, height: below + gap, fill: true }
                      : { width: 2 * (beside + gap), height: 0, fill: true };
  };

  function layout() {
    const on = shown() && !$('window').hidden;
    move.hidden = !on;
    act.hidden = !on;
    document.body.classList.toggle('touch-play', on);
    document.body.classList.toggle('portrait', portrait());
    // The full-screen button stands with the controls, where it takes no room from the play area.
    const fullScreen = $('full-screen');
    const home = on ? act : $('page-bar');
    if (fullScreen.parentElement !== home) home.append(fullScreen);
    page().fitPlayArea();
  }

  // ---- The pad: the direction of each finger on it, as the keys it holds ----
  const padFingers = new Map(); // pointer id -> the keys that finger holds

  function keysAt(event) {
    const rect = pad.getBoundingClientRect();
    const radius = rect.width / 2;
    const dx = (event.clientX - rect.left - radius) / radius;
    const dy = (event.clientY - rect.top - rect.height / 2) / radius;
    const held = new Set();
    if (Math.hypot(dx, dy) < kDeadZone) return { held, dx: 0, dy: 0 };
    // Eight sectors of 45 degrees: a diagonal holds two keys.
    const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
    // -4 left, -3 up-left, -2 up, -1 up-right, 0 right, 1 down-right, 2 down, 3 down-left.
    const table = {
      '-4': [A], '-3': [W, A], '-2': [W], '-1': [W, D], '0': [D], '1': [S, D], '2': [S],
      '3': [S, A], '4': [A],
    };
    for (const key of table[String(sector)]) held.add(key);
    const length = Math.min(1, Math.hypot(dx, dy));
    const angle = Math.atan2(dy, dx);
    return { held, dx: Math.cos(angle) * length, dy: Math.sin(angle) * length };
  }

  function showKnob() {
    let last = null;
    for (const finger of padFingers.values()) last = finger;
    const dx = last ? last.dx : 0;
    const dy = last ? last.dy : 0;
    knob.style.transform = 'translate(' + dx * 35 + '%, ' + dy * 35 + '%)';
  }

  function padHolder(id) {
    return 'pad' + id;
  }

  function padMove(event) {
    const finger = padFingers.get(event.pointerId);
    if (!finger) return;
    const now = keysAt(event);
    for (const key of finger.held) {
      if (!now.held.has(key)) page().letGoKey(padHolder(event.pointerId), key);
    }
    for (const key of now.held) {
      if (!finger.held.has(key)) page().holdKey(padHolder(event.pointerId), key);
    }
    padFingers.set(event.pointerId, now);
    showKnob();
  }

  function padEnd(event) {
    const finger = padFingers.get(event.pointerId);
    if (!finger) return;
    for (const key of finger.held) page().letGoKey(padHolder(event.pointerId), key);
    padFingers.delete(event.pointerId);
    showKnob();
  }

  pad.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    pad.setPointerCapture(event.pointerId);
    padFingers.set(event.pointerId, { held: new Set(), dx: 0, dy: 0 });
    padMove(event);
  });
  pad.addEventListener('pointermove', padMove);
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    pad.addEventListener(type, padEnd);
  }

  // ---- The buttons: each finger on one holds its key until it lifts ----
  const buttonFingers = new Map(); // button -> the pointer ids on it
  for (const button of act.querySelectorAll('.touch-key')) {
    const key = Number(button.dataset.key);
    const fingers = new Set();
    buttonFingers.set(button, fingers);
    const holder = 'touch-' + key;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      fingers.add(event.pointerId);
      button.classList.add('held');
      page().holdKey(holder, key);
    });
    const end = (event) => {
      if (!fingers.delete(event.pointerId) || fingers.size > 0) return;
      button.classList.remove('held');
      page().letGoKey(holder, key);
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, end);
    }
    // A long press opens no menu of the browser's over the controls.
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  pad.addEventListener('contextmenu', (event) => event.preventDefault());

  // The page let go of every key while hidden (page.js): a finger still on the pad holds its
  // keys again as it moves, and no button shows held.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') return;
    for (const finger of padFingers.values()) finger.held = new Set();
    for (const [button, fingers] of buttonFingers) {
      fingers.clear();
      button.classList.remove('held');
    }
  });

  coarse.addEventListener('change', layout);
  window.addEventListener('resize', layout);
  Zentrix.touchLayout = layout;
})();
