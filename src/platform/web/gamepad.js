// Gamepads of the standard mapping, read once a frame (the page polls them when the game presents
// a frame): the left stick and the d-pad hold W A S D, the face and shoulder buttons hold G
// (attack), J (LimitBreak), H (next weapon) and Ctrl (previous weapon), through the page's one key
// path, as keys from a keyboard. Pads may come and go at any time: one that goes lets go of all
// it held.
'use strict';

window.Zentrix = window.Zentrix || {};

Zentrix.gamepads = (function () {
  const G = 0x47;
  const H = 0x48;
  const J = 0x4a;
  const CTRL = 17;
  const W = 0x57;
  const A = 0x41;
  const S = 0x53;
  const D = 0x44;
  // The standard mapping's buttons: A, B, X, Y, the shoulders and triggers, the d-pad.
  const buttonKeys = {
    0: G, 1: J, 2: H, 3: CTRL, 4: CTRL, 5: G, 6: J, 7: G, 12: W, 13: S, 14: A, 15: D,
  };
  const kStick = 0.5; // how far the stick leans before it moves the ship

  const held = new Map(); // pad index -> the keys it holds now

  function keysOf(pad) {
    const keys = new Set();
    if (!pad || !pad.connected) return keys;
    pad.buttons.forEach((button, index) => {
      const key = buttonKeys[index];
      if (key !== undefined && (button.pressed || button.value > 0.5)) keys.add(key);
    });
    const [x = 0, y = 0] = pad.axes;
    if (x <= -kStick) keys.add(A);
    if (x >= kStick) keys.add(D);
    if (y <= -kStick) keys.add(W);
    if (y >= kStick) keys.add(S);
    return keys;
  }

  function poll() {
    if (!navigator.getGamepads) return;
    let pads;
    try {
      pads = navigator.getGamepads() || [];
    } catch (error) {
      return; // a page the browser refuses the gamepads
    }
    const seen = new Set();
    for (let i = 0; i < pads.length; ++i) {
      const pad = pads[i];
      if (!pad || !pad.connected) continue;
      seen.add(i);
      const now = pad.mapping === 'standard' ? keysOf(pad) : new Set();
      const before = held.get(i) || new Set();
      const holder = 'gamepad' + i;
      for (const key of before) if (!now.has(key)) Module.zentrixPage.letGoKey(holder, key);
      for (const key of now) if (!before.has(key)) Module.zentrixPage.holdKey(holder, key);
      held.set(i, now);
    }
    for (const [i, keys] of held) {
      if (seen.has(i)) continue;
      for (const key of keys) Module.zentrixPage.letGoKey('gamepad' + i, key);
      held.delete(i);
    }
  }

  // The page let go of every key while hidden: each pad's keys are pressed afresh at the next poll.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') held.clear();
  });

  return { poll };
})();
