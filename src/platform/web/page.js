// The core of the page side of the browser host (web_host.cpp calls it as Module.zentrixPage):
// the queue of the game's messages and its waits, the one key path into those messages and the
// key state that the keyboard (keyboard.js), the touch controls (touch.js) and the gamepads
// (gamepad.js) take, the play area's canvas, and the window. It wires in the page's other parts:
// the menu bar (menus.js), the message boxes (boxes.js), the name dialog (name-dialog.js) and the
// player's folder (storage.js).
'use strict';

window.Zentrix = window.Zentrix || {};

var Module = (function () {
  // The game's message kinds, in the order of platform::MessageKind.
  const Kind = { Paint: 0, Close: 1, KeyDown: 2, KeyUp: 3, Command: 4, MouseMove: 5, Other: 6 };
  const kWidth = 634;
  const kHeight = 436;
  const kFolder = '/zentrix';

  const $ = (id) => document.getElementById(id);
  const windowBox = $('window');
  const menubar = $('menubar');
  const canvas = $('screen');
  // Drawn by putImageData alone, so kept in main memory (willReadFrequently), never on the GPU:
  // WebKit's page process dies at random when an accelerated canvas gets a putImageData each frame.
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  // The page's parts that take the keyboard from the game (menus.js, boxes.js, name-dialog.js).
  const menus = Zentrix.menus;
  const boxes = Zentrix.boxes;
  const nameDialog = Zentrix.nameDialog;

  // ---- Messages and the waits of the game's loops ----
  const messages = [];
  let wakers = [];
  let ended = false;

  function wake() {
    const waiting = wakers;
    wakers = [];
    for (const resolve of waiting) resolve();
  }

  function queue(kind, code = 0, x = 0, y = 0) {
    if (ended) return;
    messages.push([kind, code, x, y]);
    wake();
  }

  // A message came, a box closed or the game ended (the host's wait under a box).
  function nextEvent() {
    if (messages.length > 0 || ended) return Promise.resolve();
    return new Promise((resolve) => wakers.push(resolve));
  }

  // ---- The one key path: the keyboard (keyboard.js), the touch controls and the gamepads ----
  // Each of the game's keys: who holds it down now (the keyboard, a finger on a touch control, a
  // gamepad's button), whether it was pressed since the game last asked, and whether the game
  // was told of its press (a key-up then follows). The state is the system's, as GetAsyncKeyState
  // reads it: a key held under an open box is down for the title screen behind it.
  const keys = new Map();

  function keyRecord(vk) {
    let record = keys.get(vk);
    if (!record) {
      record = { holders: new Set(), pressed: false, told: false };
      keys.set(vk, record);
    }
    return record;
  }

  // The game's window has the keyboard: no menu, box or dialog over it.
  function gameTakesKeys() {
    return !ended && !windowBox.hidden && !menus.isOpen() && !nameDialog.isOpen() &&
      !boxes.any();
  }

  // A key goes down for a holder (a repeat too): the state, and the game's message when its
  // window has the keyboard.
  function pressKey(holder, vk, tell) {
    const record = keyRecord(vk);
    record.holders.add(holder);
    record.pressed = true;
    if (!tell) return;
    record.told = true;
    if (vk === 17) guardAgainstClosing(true);
    queue(Kind.KeyDown, vk);
  }

  // A holder lets go; the key is up once nothing holds it.
  function releaseKey(holder, vk) {
    const record = keys.get(vk);
    if (!record || !record.holders.delete(holder) || record.holders.size > 0) return;
    if (vk === 17) guardAgainstClosing(false);
    if (!record.told) return;
    record.told = false;
    queue(Kind.KeyUp, vk);
  }

  // A menu, a box or the dialog takes the keyboard: the keys the game was told are down go up
  // for it now, through its own key-up path, as their releases will not reach it.
  function releaseHeldKeys() {
    for (const [vk, record] of keys) {
      if (!record.told) continue;
      record.told = false;
      queue(Kind.KeyUp, vk);
    }
    guardAgainstClosing(false);
  }

  // In a browser Ctrl with W, T or N closes or opens tabs before the page hears of it; while Ctrl
  // is held for the game the browser asks before leaving.
  function onBeforeUnload(event) {
    event.preventDefault();
    event.returnValue = '';
  }
  function guardAgainstClosing(on) {
    if (on) window.addEventListener('beforeunload', onBeforeUnload);
    else window.removeEventListener('beforeunload', onBeforeUnload);
  }

  function gameHasKeyboard(event) {
    if (!gameTakesKeys()) return false;
    const target = event.target;
    return target === canvas || target === document.body || target === document.documentElement;
  }

  // A key typed while a box or a menu has the keyboard: the key state still follows it, as the
  // system's does (not the name dialog's typing, which is the name's).
  function stateOnly() {
    return !ended && !nameDialog.isOpen();
  }

  // Every key a holder holds goes up (the keyboard's, when the page loses the keyboard).
  function releaseHolder(holder) {
    for (const vk of [...keys.keys()]) releaseKey(holder, vk);
  }

  function keyState(vk) {
    const record = keys.get(vk);
    if (!record) return 0;
    const state = (record.holders.size > 0 ? 0x8000 : 0) | (record.pressed ? 1 : 0);
    record.pressed = false;
    return state;
  }

  // The touch controls and the gamepads hold keys as the keyboard does, and repeat them while
  // held as a keyboard repeats a held key, so the game sees one path for every way to play. Of
  // the number keys only the last pressed repeats, as a keyboard repeats only its last key: the
  // repeats of the first of two held would choose its own weapon over the combination.
  const kRepeatDelay = 500;
  const kRepeatPeriod = 33;
  // holder + key -> its repeat's timer, or null once it stopped repeating
  const heldControls = new Map();

  function isNumberKey(vk) {
    return vk >= 0x31 && vk <= 0x34;
  }

  function holdKey(holder, vk) {
    const name = holder + ':' + vk;
    if (heldControls.has(name)) return;
    if (isNumberKey(vk)) {
      for (const [other, timer] of heldControls) {
        if (timer === null || !isNumberKey(Number(other.slice(other.lastIndexOf(':') + 1)))) {
          continue;
        }
        clearTimeout(timer);
        heldControls.set(other, null);
      }
    }
    pressKey(holder, vk, gameTakesKeys());
    const repeat = () => {
      pressKey(holder, vk, gameTakesKeys());
      heldControls.set(name, setTimeout(repeat, kRepeatPeriod));
    };
    heldControls.set(name, setTimeout(repeat, kRepeatDelay));
  }

  function letGoKey(holder, vk) {
    const name = holder + ':' + vk;
    if (!heldControls.has(name)) return;
    clearTimeout(heldControls.get(name));
    heldControls.delete(name);
    releaseKey(holder, vk);
  }

  // A hidden page hears of no finger lifted: every control lets go (a pad still pressed holds
  // its keys again at the next poll, a finger at its next touch).
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') return;
    for (const name of [...heldControls.keys()]) {
      const at = name.lastIndexOf(':');
      letGoKey(name.slice(0, at), Number(name.slice(at + 1)));
    }
  });

  // The keyboard back to the game's window, or to the open box on top.
  function focusGame() {
    if (!boxes.focusTop() && !ended && !windowBox.hidden) canvas.focus({ preventScroll: true });
  }

  // ---- The play area: its own pixels, scaled by the largest whole factor that fits, or scaled
  // down to fit (and centred) in a window smaller than one copy, so nothing is out of reach. On a
  // touch screen (whose pixels are small) it takes all the room the controls leave ----
  const kMargin = 16;

  function fitPlayArea() {
    const ratio = window.devicePixelRatio || 1;
    const controls = Zentrix.touchRoom ? Zentrix.touchRoom() : { width: 0, height: 0, fill: false };
    const roomX = document.documentElement.clientWidth - kMargin - 6 - controls.width;
    const bar = $('page-bar').offsetHeight;
    const roomY = document.documentElement.clientHeight - menubar.offsetHeight - kMargin - 6 -
      controls.height - bar;
    // How many device pixels each of the game's pixels may take.
    const fits = Math.max(0.1, Math.min((roomX * ratio) / kWidth, (roomY * ratio) / kHeight));
    const scale = fits >= 1 && !controls.fill ? Math.floor(fits) : fits;
    canvas.classList.toggle('shrunk', scale < 2 && scale !== Math.floor(scale));
    canvas.style.width = Math.floor((kWidth * scale) / ratio) + 'px';
    canvas.style.height = Math.floor((kHeight * scale) / ratio) + 'px';
  }
  window.addEventListener('resize', fitPlayArea);

  canvas.addEventListener('mousemove', (event) => {
    if (ended || menus.isOpen() || nameDialog.isOpen()) return;
    const rect = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - rect.left) * kWidth) / rect.width);
    const y = Math.floor(((event.clientY - rect.top) * kHeight) / rect.height);
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) queue(Kind.MouseMove, 0, x, y);
  });
  canvas.addEventListener('mousedown', () => focusGame());

  let frame = null; // the ImageData over the program's memory, made again when that moves
  // When each of the last frames was presented, for bench/measure_web_frames.py.
  const presentTimes = new Float64Array(4096);
  let presents = 0;

  function present(pixels, width, height) {
    // Once a frame, the gamepads are read (gamepad.js).
    if (Zentrix.gamepads) Zentrix.gamepads.poll();
    presentTimes[presents % presentTimes.length] = performance.now();
    ++presents;
    if (!frame || frame.data.buffer !== pixels.buffer ||
        frame.data.byteOffset !== pixels.byteOffset || frame.width !== width ||
        frame.height !== height) {
      frame = new ImageData(pixels, width, height);
    }
    context.putImageData(frame, 0, 0);
  }

  // ---- The current folder: the player's, kept by the browser (storage.js) ----
  function openFolder() {
    Zentrix.storage.open(Module.FS, kFolder);
    Zentrix.storage.onRefusal((reason) => {
      const notice = $('notice');
      notice.textContent = 'High scores will not be kept: ' + reason + '. The game plays; ' +
        'a browser window that is not private, with site data allowed, keeps the table.';
      notice.hidden = false;
      fitPlayArea();
    });
  }

  // ---- The window ----
  function showWindow(title) {
    document.title = title;
    $('loading').hidden = true;
    windowBox.hidden = false;
    if (Module.zentrixStarted) Module.zentrixStarted();
    if (Zentrix.touchLayout) Zentrix.touchLayout();
    fitPlayArea();
    focusGame();
  }

  function hidePointer() {
    canvas.classList.add('no-pointer');
  }

  // Exit: the game is over and the page says so.
  function end() {
    ended = true;
    menus.close();
    boxes.closeAll();
    nameDialog.close();
    guardAgainstClosing(false);
    windowBox.hidden = true;
    if (Zentrix.touchLayout) Zentrix.touchLayout();
    $('ended').hidden = false;
    $('again').focus();
    wake();
  }
  $('again').addEventListener('click', () => window.location.reload());

  return {
    preRun: [openFolder],
    zentrixPage: {
      menuPopup: menus.popup, menuItem: menus.item, menuSeparator: menus.separator,
      menuEnd: menus.end, showWindow, end,
      takeMessage: () => messages.shift() || null,
      held: menus.held, whileHeld: menus.whileHeld, keyState, hidePointer, present,
      openBox: boxes.open, boxOpen: boxes.isOpen, nextEvent,
      openNameDialog: nameDialog.open, nameEntered: nameDialog.entered,
      closeNameDialog: nameDialog.close, fitPlayArea, pressKey, releaseKey,
      holdKey, letGoKey, releaseHolder, gameHasKeyboard, stateOnly,
      focusMenubar: menus.focusBar, nameDialogOpen: nameDialog.isOpen,
      ended: () => ended,
      menuBarMayTake: () => !ended && !nameDialog.isOpen() && !menus.isOpen(),
      // For the menu bar, the boxes and the name dialog.
      command: (id) => queue(Kind.Command, id), releaseHeldKeys, focusGame, wake,
      beginTurn: Zentrix.storage.beginTurn, endTurn: Zentrix.storage.endTurn,
      // For the checks and the measurements.
      presentTimes: () => {
        const count = Math.min(presents, presentTimes.length);
        const times = [];
        for (let i = presents - count; i < presents; ++i) {
          times.push(presentTimes[i % presentTimes.length]);
        }
        return times;
      },
      presents: () => presents,
    },
  };
})();
