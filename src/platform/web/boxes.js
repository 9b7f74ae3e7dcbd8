// The game's message boxes: caption, text and OK, each over a veil on the play area, the newest
// on top with the keyboard; the menu bar stays usable meanwhile, as on Windows. A box that closes
// wakes the host's wait for it through the page's core (page.js).
'use strict';

window.Zentrix = window.Zentrix || {};

Zentrix.boxes = (function () {
  const page = () => Module.zentrixPage;
  const veil = document.getElementById('veil');
  const boxes = new Map(); // box number -> its dialog element
  let nextBox = 1;

  // The OK button of the box on top, or null when no box is open.
  function topOk() {
    const box = [...boxes.values()].pop();
    return box ? box.querySelector('.box-ok') : null;
  }

  function openBox(text, caption) {
    page().releaseHeldKeys();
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
    const ok = topOk();
    if (ok) ok.focus();
    else {
      veil.hidden = true;
      page().focusGame();
    }
    page().wake();
  }

  // The keyboard to the box on top: false when no box is open.
  function focusTop() {
    const ok = topOk();
    if (ok) ok.focus({ preventScroll: true });
    return ok !== null;
  }

  return {
    open: openBox, focusTop,
    isOpen: (number) => boxes.has(number),
    any: () => boxes.size > 0,
    closeAll: () => {
      for (const number of [...boxes.keys()]) closeBox(number);
    },
  };
})();
