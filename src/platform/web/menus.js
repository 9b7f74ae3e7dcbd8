// The menu bar: the game's menus and items, built by the host from the game's list, opened by the
// pointer and by the keyboard (F10 and Alt reach it through keyboard.js), and the hold an open
// menu puts on the game, as the system's menu loop does. A chosen item goes into the game's
// messages as its command through the page's core (page.js).
'use strict';

window.Zentrix = window.Zentrix || {};

Zentrix.menus = (function () {
  const page = () => Module.zentrixPage;
  const menubar = document.getElementById('menubar');
  const windowBox = document.getElementById('window');

  const menus = [];
  let building = null;
  let menuOpen = null; // the open menu's record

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
          page().focusGame();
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
      page().focusGame();
      page().command(id);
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
    page().releaseHeldKeys();
    focusTitle(menus[0]);
  }

  let menuWaiters = [];

  // An open menu holds the game still and takes the keyboard, as the system's menu loop does.
  function openMenu(menu, focusItem, last = false) {
    if (page().ended()) return;
    if (menuOpen && menuOpen !== menu) closeMenu(false, true);
    page().releaseHeldKeys();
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
    if (!switching) letGameGoOn();
  }

  // The game's waits under the hold end (whileHeld asks again whether it is still held).
  function letGameGoOn() {
    const waiting = menuWaiters;
    menuWaiters = [];
    for (const resolve of waiting) resolve();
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
    if (document.visibilityState !== 'hidden') letGameGoOn();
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

  return {
    popup: menuPopup, item: menuItem, separator: menuSeparator, end: menuEnd,
    focusBar: focusMenubar, held, whileHeld,
    isOpen: () => menuOpen !== null,
    close: () => closeMenu(false),
  };
})();
