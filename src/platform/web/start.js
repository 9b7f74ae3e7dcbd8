// The start of the browser's program: what the browser must have, the program's files fetched
// (the .wasm once, whatever type the server gives it), and a start that fails said on the page in
// a player's words with what to do, never only in the console.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  let started = false;
  let failed = false;

  function fail(reason, remedy) {
    if (failed || started) return;
    failed = true;
    $('loading').hidden = true;
    $('failure-reason').textContent = reason;
    $('failure-remedy').textContent = remedy;
    $('failure').hidden = false;
  }

  function failedFile(name, why) {
    fail('The file ' + name + ' did not load' + (why ? ' (' + why + ')' : '') + '.',
         'Check that ' + name + ' lies in the folder beside index.html and that the web ' +
         'server serves it, then reload the page.');
  }

  // A web page opened from a file may not fetch its own files.
  if (location.protocol === 'file:') {
    fail('The page was opened as a file (file://): a browser runs Zentrix! only from a web ' +
         'server.',
         'Serve the folder over http, for example with "python3 -m http.server 8000" run in it, ' +
         'and open http://localhost:8000/ in the browser.');
    return;
  }

  // The smallest module that uses a SIMD instruction: a browser that accepts it runs the game.
  const simdModule = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,
    0x03, 0x02, 0x01, 0x00, 0x0a, 0x0a, 0x01, 0x08, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0xfd, 0x62,
    0x0b,
  ]);
  let simd = false;
  try {
    simd = typeof WebAssembly === 'object' && WebAssembly.validate(simdModule);
  } catch (error) {
    simd = false;
  }
  if (!simd) {
    fail('This browser is too old for Zentrix!: it cannot run WebAssembly with SIMD.',
         'Play in a current version of Chrome, Edge, Firefox or Safari (2021 or later).');
    return;
  }

  // Fetched once: streamed where the server says it is WebAssembly, read whole where not.
  Module.instantiateWasm = (imports, receive) => {
    fetch('zentrix.wasm', { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error('the server answered ' + response.status);
        const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
        if (type === 'application/wasm' && WebAssembly.instantiateStreaming) {
          return WebAssembly.instantiateStreaming(response, imports);
        }
        return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      })
      .then((result) => receive(result.instance, result.module))
      .catch((error) => failedFile('zentrix.wasm', error && error.message));
    return {};
  };

  Module.onAbort = (what) => {
    fail('Zentrix! stopped while starting (' + what + ').',
         'Reload the page; if it stops again, try another browser.');
  };

  // The pictures' package and the program report a failed fetch by an error the page catches.
  window.addEventListener('error', (event) => {
    const text = String(event.message || (event.error && event.error.message) || '');
    const name = ['zentrix.data', 'zentrix.wasm'].find((file) => text.includes(file));
    if (name) failedFile(name, text.replace(/^Uncaught Error: /, ''));
  });

  Module.zentrixStarted = () => {
    started = true;
  };

  const program = document.createElement('script');
  program.src = 'zentrix.js';
  program.async = true;
  program.addEventListener('error', () => failedFile('zentrix.js', ''));
  document.body.append(program);

  // Installed, the page plays with no network: the service worker keeps this build's files.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch((error) => {
        console.warn('Zentrix!: the page will not play offline:', error);
      });
    });
  }
})();
