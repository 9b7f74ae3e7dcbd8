// The page side of the browser host (web_host.cpp calls it as Module.zentrixPage): the menu bar,
// the play area's canvas, the boxes and the name dialog, and the one key path into the game's
// messages and key state that the keyboard (keyboard.js), the touch controls (touch.js) and the
// gamepads (gamepad.js) take. The player's folder is storage.js's.
'use strict';

window.Zentrix = window.Zentrix || {};

var Module = (function () {
  // The game's message kinds, in the order of platform::MessageKind.
  const Kind = { Paint: 0, Close: 1, KeyDown: 2, KeyUp: 3, Command: 4, MouseMove: 5, Other: 6 };
  const kWidth = 634;
  const kHeight = 436;
  const kFolder = '/zentrix';
  const kNameLimit = 45;
  const kCursorRoom = 2; // room for the text cursor behind the last character

  const $ = (id) => document.getElementById(id);
  const windowBox = $('window');
  const menubar = $('menubar');
  const canvas = $('screen');
  // Drawn by putImageData alone, so kept in main memory (willReadFrequently), never on the GPU:
  // WebKit's page process dies at random when an accelerated canvas gets a putImageData each frame.
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const veil = $('veil');
  const nameDialog = $('name-dialog');
  const nameBox = $('name-box');
  const nameEnter = $('name-enter');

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

  let menuOpen = null; // the open menu's record
  let nameDialogOpen = false;
  const boxes = new Map(); // box number -> its dialog element
  let nextBox = 1;

  // The game's window has the keyboard: no menu, box or dialog over it.
  function gameTakesKeys() {
    return !ended && !windowBox.hidden && !menuOpen && !nameDialogOpen && boxes.size === 0;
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
    return !ended && !nameDialogOpen;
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
    const box = [...boxes.values()].pop();
    if (box) box.querySelector('.box-ok').focus({ preventScroll: true });
    else if (!ended && !windowBox.hidden) canvas.focus({ preventScroll: true });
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
    if (ended || menuOpen || nameDialogOpen) return;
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

  // ---- The menu bar: the game's menus and items, built by the host from the game's list ----
  const menus = [];
  let building = null;

  function menuPopup(text) {
    const item = document.createElement('li');
    item.setAttribute('role', 'none');
    const title = document.createElement('button');
    title.type = 'button';
    title.className = 'menu-title';
    title.textContent = text;
    title.id = 'menu-' + text.toLowerCase().replace(/\W+/g, '-');
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'true');
    title.setAttribute('aria-expanded', 'false');
    title.tabIndex = menus.length === 0 ? 0 : -1;
    const list = document.createElement('ul');
    list.className = 'menu';
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-labelledby', title.id);
    list.hidden = true;
    item.append(title, list);
    menubar.append(item);
    const menu = { title, list, items: [] };
    menus.push(menu);
    building = menu;

    title.addEventListener('click', () => {
      if (menuOpen === menu) closeMenu(true);
      else openMenu(menu, false);
    });
    title.addEventListener('mouseenter', () => {
      if (menuOpen && menuOpen !== menu) openMenu(menu, false);
    });
    title.addEventListener('keydown', (event) => {
      switch (event.key) {
        case 'ArrowLeft':
        case 'ArrowRight': {
          const next = beside(menu, event.key === 'ArrowLeft' ? -1 : 1);
          if (menuOpen) openMenu(next, true);
          else focusTitle(next);
          break;
        }
        case 'ArrowDown':
        case 'Enter':
        case ' ':
          openMenu(menu, true);
          break;
        case 'ArrowUp':
          openMenu(menu, true, true);
          break;
        case 'Escape':
          closeMenu(false);
          focusGame();
          break;
        default:
          return;
      }
      event.preventDefault();
      event.stopPropagation();
    });
  }

  function menuItem(text, id) {
    const menu = building;
    const item = document.createElement('li');
    item.setAttribute('role', 'none');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.setAttribute('role', 'menuitem');
    button.tabIndex = -1;
    item.append(button);
    menu.list.append(item);
    menu.items.push(button);
    button.addEventListener('click', () => {
      closeMenu(false);
      focusGame();
      queue(Kind.Command, id);
    });
    // The pointer moved onto it: a menu that opens under a still pointer keeps the keyboard's.
    button.addEventListener('pointermove', (event) => {
      if (pointerMoved(event)) button.focus({ preventScroll: true });
    });
    button.addEventListener('keydown', (event) => {
      const items = menu.items;
      const at = items.indexOf(button);
      switch (event.key) {
        case 'ArrowDown':
          items[(at + 1) % items.length].focus();
          break;
        case 'ArrowUp':
          items[(at + items.length - 1) % items.length].focus();
          break;
        case 'Home':
          items[0].focus();
          break;
        case 'End':
          items[items.length - 1].focus();
          break;
        case 'ArrowLeft':
        case 'ArrowRight':
          openMenu(beside(menu, event.key === 'ArrowLeft' ? -1 : 1), true);
          break;
        case 'Escape':
          closeMenu(true);
          break;
        case 'Tab':
          closeMenu(false);
          return;
        default:
          return;
      }
      event.preventDefault();
      event.stopPropagation();
    });
  }

  // Where the pointer was at its last move: a browser also sends a move when a menu appears
  // under a pointer at rest, and that one is no choice of an item.
  let pointerAt = null;
  window.addEventListener('pointermove', (event) => {
    pointerAt = [event.clientX, event.clientY];
  });
  function pointerMoved(event) {
    return pointerAt === null || pointerAt[0] !== event.clientX || pointerAt[1] !== event.clientY;
  }

  function menuSeparator() {
    // The bar's own separators show as nothing.
    if (!building) return;
    const item = document.createElement('li');
    item.setAttribute('role', 'separator');
    building.list.append(item);
  }

  function menuEnd() {
    building = null;
  }

  // The menu left (-1) or right (1) of this one, round the bar.
  function beside(menu, step) {
    return menus[(menus.indexOf(menu) + step + menus.length) % menus.length];
  }

  function focusTitle(menu) {
    for (const m of menus) m.title.tabIndex = m === menu ? 0 : -1;
    menu.title.focus({ preventScroll: true });
  }

  function focusMenubar() {
    if (menus.length === 0 || windowBox.hidden) return;
    releaseHeldKeys();
    focusTitle(menus[0]);
  }

  let menuWaiters = [];

  // An open menu holds the game still and takes the keyboard, as the system's menu loop does.
  function openMenu(menu, focusItem, last = false) {
    if (ended) return;
    if (menuOpen && menuOpen !== menu) closeMenu(false, true);
    releaseHeldKeys();
    menuOpen = menu;
    menu.list.hidden = false;
    menu.title.setAttribute('aria-expanded', 'true');
    if (focusItem && menu.items.length > 0) menu.items[last ? menu.items.length - 1 : 0].focus();
    else focusTitle(menu);
  }

  function closeMenu(focusItsTitle, switching = false) {
    const menu = menuOpen;
    if (!menu) return;
    menuOpen = null;
    menu.list.hidden = true;
    menu.title.setAttribute('aria-expanded', 'false');
    if (focusItsTitle) focusTitle(menu);
    if (!switching) {
      const waiting = menuWaiters;
      menuWaiters = [];
      for (const resolve of waiting) resolve();
    }
  }

  // The game is held still while a menu is open, and while the page is hidden (another tab in
  // front, the browser minimized): a browser throttles a hidden page's timers to a crawl, so the
  // game waits where it is, as under an open menu, and goes on when the page is shown again.
  function held() {
    return menuOpen !== null || document.visibilityState === 'hidden';
  }

  function whileHeld() {
    if (!held()) return Promise.resolve();
    return new Promise((resolve) => menuWaiters.push(resolve)).then(whileHeld);
  }

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') return;
    const waiting = menuWaiters;
    menuWaiters = [];
    for (const resolve of waiting) resolve();
  });

  // A press anywhere else closes the open menu.
  document.addEventListener('pointerdown', (event) => {
    if (menuOpen && !menubar.contains(event.target)) closeMenu(false);
  });
  // The keyboard leaves the bar: its menu closes. Not while a press on the bar is under way, as
  // where clicking does not focus a button the press itself takes the focus away first.
  let pressOnBar = false;
  menubar.addEventListener('pointerdown', () => {
    pressOnBar = true;
  });
  window.addEventListener('pointerup', () => {
    pressOnBar = false;
  });
  menubar.addEventListener('focusout', (event) => {
    if (menuOpen && !pressOnBar && !menubar.contains(event.relatedTarget)) closeMenu(false);
  });

  // ---- Message boxes: caption, text and OK; the menu bar stays usable, as on Windows ----
  function openBox(text, caption) {
    releaseHeldKeys();
    const number = nextBox++;
    const box = document.createElement('dialog');
    box.className = 'box message-box';
    const title = document.createElement('h2');
    title.className = 'caption';
    title.id = 'box-caption-' + number;
    title.textContent = caption;
    const body = document.createElement('p');
    body.className = 'box-text';
    body.id = 'box-text-' + number;
    body.textContent = text;
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'box-ok';
    ok.textContent = 'OK';
    box.setAttribute('aria-labelledby', title.id);
    box.setAttribute('aria-describedby', body.id);
    box.append(title, body, ok);
    document.body.append(box);
    ok.addEventListener('click', () => closeBox(number));
    // A box with only OK closes with Escape too.
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        closeBox(number);
      }
    });
    boxes.set(number, box);
    veil.hidden = false;
    box.show();
    ok.focus();
    return number;
  }

  function closeBox(number) {
    const box = boxes.get(number);
    if (!box) return;
    boxes.delete(number);
    box.close();
    box.remove();
    const last = [...boxes.values()].pop();
    if (last) last.querySelector('.box-ok').focus();
    else {
      veil.hidden = true;
      focusGame();
    }
    wake();
  }

  function nextEvent() {
    if (messages.length > 0 || ended) return Promise.resolve();
    return new Promise((resolve) => wakers.push(resolve));
  }

  // ---- The name dialog, with the rules of the Windows box ----
  // Windows-1252: 0x80 to 0x9F stand for these characters (null: no character); every other
  // byte is the character of its number.
  const highBytes = [
    0x20ac, null, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039,
    0x0152, null, 0x017d, null, null, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
    0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, null, 0x017e, 0x0178,
  ];

  // The byte of a character, or -1 when the code page lacks it.
  function byteOf(character) {
    const c = character.codePointAt(0);
    if (character.length !== 1) return -1;
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff)) return c;
    const at = highBytes.indexOf(c);
    return at < 0 ? -1 : 0x80 + at;
  }

  // The character as it goes into the box (upper case where the code page has it), or null.
  function nameCharacter(typed) {
    const c = typed.codePointAt(0);
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return null; // control characters
    const upper = typed.toUpperCase();
    if (byteOf(upper) >= 0) return upper;
    return byteOf(typed) >= 0 ? typed : null;
  }

  const measure = document.createElement('canvas').getContext('2d');

  // No more text than the box shows: it never scrolls.
  function nameFits(text) {
    const style = getComputedStyle(nameBox);
    measure.font = style.font;
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const room = nameBox.clientWidth - padding;
    return measure.measureText(text).width + kCursorRoom <= room;
  }

  let acceptedName = '';
  let heldAtNameOpen = new Set();
  // A key held when the dialog opened is forgotten when released, or when the page loses the
  // keyboard (its release may never come).
  window.addEventListener('keyup', (event) => heldAtNameOpen.delete(event.code));
  window.addEventListener('blur', () => heldAtNameOpen.clear());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') heldAtNameOpen.clear();
  });
  let enterWaiter = null;

  nameBox.addEventListener('input', () => {
    const typed = nameBox.value;
    if (typed === acceptedName) return;
    // What changed: the part between what both texts begin with and what both end with.
    let start = 0;
    while (start < acceptedName.length && start < typed.length &&
           acceptedName[start] === typed[start]) {
      ++start;
    }
    let endOld = acceptedName.length;
    let endNew = typed.length;
    while (endOld > start && endNew > start && acceptedName[endOld - 1] === typed[endNew - 1]) {
      --endOld;
      --endNew;
    }
    const before = typed.slice(0, start);
    const after = typed.slice(endNew);
    let kept = '';
    for (const character of typed.slice(start, endNew)) {
      const accepted = nameCharacter(character);
      if (accepted === null) continue;
      const candidate = before + kept + accepted + after;
      if (candidate.length > kNameLimit || !nameFits(candidate)) break;
      kept += accepted;
    }
    acceptedName = before + kept + after;
    nameBox.value = acceptedName;
    const caret = before.length + kept.length;
    nameBox.setSelectionRange(caret, caret);
  });

  nameBox.addEventListener('keydown', (event) => {
    // A key held when the dialog opened types nothing until it is released.
    if (heldAtNameOpen.has(event.code)) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      nameEnter.click();
    }
  });
  nameEnter.addEventListener('keydown', (event) => {
    if (heldAtNameOpen.has(event.code)) event.preventDefault();
  });
  // Only an accepted name ends the dialog: Escape does nothing. A browser may close a modal
  // dialog all the same (Chromium lets a second Escape through when nothing happened between):
  // while the game waits for a name, the dialog opens again at once, as it was.
  nameDialog.addEventListener('cancel', (event) => event.preventDefault());
  nameDialog.addEventListener('close', () => {
    if (!nameDialogOpen) return;
    nameDialog.showModal();
    nameBox.focus();
  });
  nameEnter.addEventListener('click', () => {
    if (!enterWaiter) return;
    const bytes = new Uint8Array([...nameBox.value].map(byteOf).filter((b) => b >= 0));
    const resolve = enterWaiter;
    enterWaiter = null;
    resolve(bytes);
  });

  function openNameDialog() {
    releaseHeldKeys();
    closeMenu(false);
    heldAtNameOpen = Zentrix.keyboard ? Zentrix.keyboard.heldNow() : new Set();
    acceptedName = '';
    nameBox.value = '';
    nameDialogOpen = true;
    nameDialog.showModal();
    nameBox.focus();
  }

  function nameEntered() {
    return new Promise((resolve) => {
      enterWaiter = resolve;
    });
  }

  function closeNameDialog() {
    nameDialogOpen = false;
    enterWaiter = null;
    if (nameDialog.open) nameDialog.close();
    focusGame();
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
    closeMenu(false);
    for (const number of [...boxes.keys()]) closeBox(number);
    closeNameDialog();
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
      menuPopup, menuItem, menuSeparator, menuEnd, showWindow, end,
      takeMessage: () => messages.shift() || null,
      held, whileHeld, keyState, hidePointer, present,
      openBox, boxOpen: (number) => boxes.has(number), nextEvent,
      openNameDialog, nameEntered, closeNameDialog, fitPlayArea, pressKey, releaseKey,
      holdKey, letGoKey, releaseHolder, gameHasKeyboard, stateOnly, focusMenubar,
      nameDialogOpen: () => nameDialogOpen, ended: () => ended,
      menuBarMayTake: () => !ended && !nameDialogOpen && !menuOpen,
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
