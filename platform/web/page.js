// The browser side of a program's page: its fields, its message box, its
// keys and the files its commands offer for download. The command itself runs
// in the WebAssembly module (platform/web/web_dialog.cpp and web_page.cpp
// call the functions here); while a message is up the module waits, and the
// page takes no other input until the user dismisses it.
//
// The page knows no program. A program serves itself through web_page.h:
// its command behind "Calculate", the commands of its own buttons beyond the
// window (button[data-key="K"], Alt+K), and whether Escape ends it; what it
// shows beyond its window lives in its own page text and script, which call
// Page.offerFile and Page.withdrawFiles for the files it offers, each
// command in a place of its own.
//
// The page's state for scripts and tests: body[data-state] is "loading",
// "idle", "busy" (a command runs, or its message is up) or "closed", and
// body[data-messages] counts the message boxes shown.
var Page = {
  busy: false,
  closed: false,
  // Escape is the window's cancel command, which ends the program; set by
  // the program when it is served (Page.serve).
  escapeQuits: false,
  // The letters of the program's commands beyond "Calculate" and "Quit".
  commandKeys: '',
  // The links of the files on offer, each holding an object URL of the
  // file's bytes, until the program withdraws them: by place.
  offered: {},

  // Windows-1252: the bytes 0x80 to 0x9F stand for these characters; the
  // others below 0x100 for themselves.
  HIGH: '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
        '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178',

  // A field's text as the Windows program reads it: one byte per character,
  // "?" for every character that Windows-1252 has not.
  encode: function (text) {
    var bytes = [];
    for (var ch of text) {  // by code point: a character beyond 0xFFFF is one "?"
      var code = ch.codePointAt(0);
      var high = Page.HIGH.indexOf(ch);
      if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) bytes.push(code);
      else if (high >= 0) bytes.push(0x80 + high);
      else bytes.push(0x3F);
    }
    return new Uint8Array(bytes);
  },

  decode: function (pointer) {
    var text = '';
    for (var p = pointer; HEAPU8[p] !== 0; ++p) {
      var b = HEAPU8[p];
      text += b >= 0x80 && b < 0xA0 ? Page.HIGH[b - 0x80] : String.fromCharCode(b);
    }
    return text;
  },

  element: function (id) {
    return document.querySelector('[data-id="' + id + '"]');
  },

  // Copies at most size - 1 bytes of the field's text and a NUL.
  readField: function (id, pointer, size) {
    var element = Page.element(id);
    var bytes = Page.encode(element ? element.value : '');
    var n = Math.max(0, Math.min(bytes.length, size - 1));
    HEAPU8.set(bytes.subarray(0, n), pointer);
    HEAPU8[pointer + n] = 0;
  },

  // The same of the input named `name` beyond the window.
  readInput: function (name, pointer, size) {
    var element = document.querySelector('input[name="' + name + '"], textarea[name="' + name + '"]');
    var bytes = Page.encode(element ? element.value : '');
    var n = Math.max(0, Math.min(bytes.length, size - 1));
    HEAPU8.set(bytes.subarray(0, n), pointer);
    HEAPU8[pointer + n] = 0;
  },

  checked: function (name) {
    var element = document.querySelector('input[name="' + name + '"]');
    return element !== null && element.checked;
  },

  writeField: function (id, pointer) {
    var element = Page.element(id);
    if (element) element.value = Page.decode(pointer);
  },

  // The modal box: its caption as title, its text and OK. Resolves once the
  // user has dismissed it (OK, Enter or Escape), as MessageBoxA returns.
  showMessage: function (textPointer, captionPointer) {
    var box = document.getElementById('message');
    box.querySelector('.caption').textContent = Page.decode(captionPointer);
    box.querySelector('.text').textContent = Page.decode(textPointer);
    document.body.dataset.messages = String(Number(document.body.dataset.messages || 0) + 1);
    return new Promise(function (resolve) {
      box.addEventListener('close', function () { resolve(); }, { once: true });
      box.showModal();
      box.querySelector('.ok').focus();
    });
  },

  setState: function (state) {
    document.body.dataset.state = state;
  },

  // A file of the in-memory folder offered for download under `name`, with
  // its exact bytes, in the element of the page text whose data-downloads is
  // `place`. The link holds a copy of the bytes (a Blob behind an object
  // URL), so the file may go from the folder at once; the copy lives until
  // the program withdraws the link.
  offerFile: function (place, path, name, label) {
    var element = document.querySelector('[data-downloads="' + place + '"]');
    if (!element || !FS.analyzePath(path).exists) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
    link.download = name;
    link.textContent = label;
    element.appendChild(link);
    (Page.offered[place] = Page.offered[place] || []).push(link);
  },

  // Takes every file on offer in `place` off the page and lets its bytes go:
  // an object URL keeps its Blob alive for the page's whole life unless
  // revoked, so a page that never revoked would hold every file it ever
  // offered.
  withdrawFiles: function (place) {
    (Page.offered[place] || []).forEach(function (link) {
      URL.revokeObjectURL(link.href);
      link.remove();
    });
    Page.offered[place] = [];
  },

  // A text file of the in-memory folder, or '' where there is none.
  readText: function (path) {
    return FS.analyzePath(path).exists ? FS.readFile(path, { encoding: 'utf8' }) : '';
  },

  // Runs the command behind "Calculate", unless one runs, the program has
  // ended or it has not yet been served.
  calculate: function () {
    Page.run(function () { return ccall('pageCalculate', 'number', [], [], { async: true }); });
  },

  // Runs the program's command of the letter `key` on the same terms.
  command: function (key) {
    if (Page.commandKeys.indexOf(key) < 0) return;
    Page.run(function () { return ccall('pageCommand', 'number', ['number'], [key.charCodeAt(0)], { async: true }); });
  },

  run: function (start) {
    if (Page.busy || Page.closed || document.body.dataset.state === 'loading') return;
    Page.busy = true;
    Page.setState('busy');
    // The state changes before the command starts, so that a script that
    // waits for "idle" never sees the one of before.
    setTimeout(function () {
      Promise.resolve(start()).then(function () {
        Page.busy = false;
        Page.setState('idle');
      });
    }, 0);
  },

  // Ends the program, as "Quit" closes the window: the window and all it
  // shows beside it go, and the page says the program has ended.
  quit: function () {
    if (Page.busy) return;
    Page.closed = true;
    var closed = document.getElementById('closed');
    document.querySelectorAll('main > *').forEach(function (element) {
      element.hidden = element !== closed;
    });
    Page.setState('closed');
  },

  // The program is there: its command may run (see web_page.h).
  serve: function (escapeQuits, commandKeys) {
    Page.escapeQuits = escapeQuits;
    Page.commandKeys = commandKeys;
    Page.setState('idle');
  },

  start: function () {
    var box = document.getElementById('message');
    box.querySelector('.ok').addEventListener('click', function () { box.close(); });
    document.querySelectorAll('button[data-key]').forEach(function (button) {
      button.addEventListener('click', function () {
        if (button.dataset.key === 'c') Page.calculate();
        else if (button.dataset.key === 'q') Page.quit();
        else Page.command(button.dataset.key);
      });
    });
    document.addEventListener('keydown', function (event) {
      if (box.open || Page.closed) return;  // the box takes its own keys
      var key = event.key.toLowerCase();
      if (event.altKey && (key === 'c' || key === 'q')) {
        event.preventDefault();
        if (key === 'c') Page.calculate(); else Page.quit();
        return;
      }
      if (event.altKey && key.length === 1 && Page.commandKeys.indexOf(key) >= 0) {
        event.preventDefault();
        Page.command(key);
        return;
      }
      // Enter in the window runs its default button's command where it has
      // one (what the program shows beyond the window, a text of several
      // lines say, keeps its Enter); Escape is the cancel command, which
      // only some programs answer.
      var inWindow = event.target === document.body || event.target.closest('#window') !== null;
      if (event.key === 'Enter' && inWindow && document.querySelector('button.default') &&
          !(event.target instanceof HTMLButtonElement)) {
        event.preventDefault();
        Page.calculate();
      } else if (event.key === 'Escape' && Page.escapeQuits) {
        event.preventDefault();
        Page.quit();
      }
    });
  },
};

Page.start();
