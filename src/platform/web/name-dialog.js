// The name dialog, with the rules of the Windows box: the characters of the code page alone
// (Windows-1252), in upper case where it has one, no more than the box shows, a key held when it
// opened typing nothing until released, and no way out but an accepted name. The host waits for
// the name's bytes (nameEntered) and closes it once the game takes the name.
'use strict';

window.Zentrix = window.Zentrix || {};

Zentrix.nameDialog = (function () {
  const page = () => Module.zentrixPage;
  const kNameLimit = 45;
  const kCursorRoom = 2; // room for the text cursor behind the last character
  const nameDialog = document.getElementById('name-dialog');
  const nameBox = document.getElementById('name-box');
  const nameEnter = document.getElementById('name-enter');
  let nameDialogOpen = false;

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
    page().releaseHeldKeys();
    Zentrix.menus.close();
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
    page().focusGame();
  }

  return {
    open: openNameDialog, entered: nameEntered, close: closeNameDialog,
    isOpen: () => nameDialogOpen,
  };
})();
