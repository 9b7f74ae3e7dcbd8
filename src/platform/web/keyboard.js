// The keyboard: KeyboardEvent.code turned into the game's virtual-key codes (the Windows values)
// and sent down the page's one key path (page.js), F10 and Alt alone taking the menu bar, and
// the keys a browser gives to closing a dialog or to its own menus kept from the name dialog.
'use strict';

window.Zentrix = window.Zentrix || {};

Zentrix.keyboard = (function () {
  const page = () => Module.zentrixPage;

  const namedKeys = {
    ControlLeft: 17, ControlRight: 17, ShiftLeft: 0x10, ShiftRight: 0x10,
    Backspace: 0x08, Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Space: 0x20,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
  };

  // The key's place on the keyboard counts, not what it types: Shift, Caps Lock and the layout's
  // letters change nothing, as with the Windows codes. 0 for a key the game has no code for.
  function virtualKeyOf(code) {
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
    return namedKeys[code] || 0;
  }

  const heldCodes = new Set(); // every key down now, the game's or not, by KeyboardEvent.code
  let altAlone = false;

  // The name dialog is left only by a name: the keys a browser gives to closing a dialog
  // (Escape) or to its own menus (F10, Alt) do nothing while it is open.
  window.addEventListener('keydown', (event) => {
    if (!page().nameDialogOpen()) return;
    if (event.key === 'Escape' || event.code === 'F10' || event.key === 'Alt') {
      event.preventDefault();
    }
  }, true);

  window.addEventListener('keydown', (event) => {
    heldCodes.add(event.code);
    if (event.code === 'AltLeft' || event.code === 'AltRight') {
      altAlone = !event.repeat || altAlone;
      if (page().gameHasKeyboard(event)) event.preventDefault();
      return;
    }
    altAlone = false;
    if (event.code === 'F10' && !event.repeat && !page().ended() && !page().nameDialogOpen()) {
      // The menu bar takes the keyboard, as F10 does on Windows.
      event.preventDefault();
      page().focusMenubar();
      return;
    }
    const vk = virtualKeyOf(event.code);
    if (vk === 0) return;
    if (!page().gameHasKeyboard(event)) {
      if (page().stateOnly()) page().pressKey('keyboard', vk, false);
      return;
    }
    event.preventDefault();
    // Auto-repeat arrives as repeated key downs, as on the other hosts.
    page().pressKey('keyboard', vk, true);
  });

  window.addEventListener('keyup', (event) => {
    heldCodes.delete(event.code);
    if (event.code === 'AltLeft' || event.code === 'AltRight') {
      // Alt pressed and released alone takes the menu bar.
      if (altAlone && page().menuBarMayTake()) {
        event.preventDefault();
        page().focusMenubar();
      }
      altAlone = false;
      return;
    }
    const vk = virtualKeyOf(event.code);
    if (vk === 0) return;
    if (page().gameHasKeyboard(event)) event.preventDefault();
    page().releaseKey('keyboard', vk);
  });

  // Another tab, another window: the keys held go up for the game.
  // Their key-ups may never come, so from here every key starts afresh.
  function forgetKeyboard() {
    heldCodes.clear();
    page().releaseHolder('keyboard');
  }
  window.addEventListener('blur', forgetKeyboard);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') forgetKeyboard();
  });

  // The keys down now, by KeyboardEvent.code (the name dialog types none of them until released).
  return { heldNow: () => new Set(heldCodes) };
})();
