// The page's full-screen button, beside the game's window (the browser's own full screen works
// too): the page takes the whole screen, and a phone turns to landscape where it lets the page.
'use strict';

(function () {
  const button = document.getElementById('full-screen');
  const root = document.documentElement;
  if (!root.requestFullscreen || !document.fullscreenEnabled) return;
  button.hidden = false;

  function update() {
    const on = document.fullscreenElement !== null;
    button.textContent = on ? 'Leave full screen' : 'Full screen';
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  button.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) {
        screen.orientation.lock('landscape').catch(() => {});
      }
    }).catch((error) => console.warn('Zentrix!: no full screen:', error));
  });
  document.addEventListener('fullscreenchange', update);
  update();
})();
