// The browser side of a program's page: its fields, its message box, its
// keys and the files its commands write. The command itself runs in the
// WebAssembly module (platform/web/web_dialog.cpp talks to the functions
// here); while a message is up the module waits, and the page takes no other
// input until the user dismisses it.
//
// The page's state for scripts and tests: body[data-state] is "loading",
// "idle", "busy" (a command runs, or its message is up) or "closed", and
// body[data-messages] counts the message boxes shown.
var Page = {
  program: document.title.toLowerCase(),
  busy: false,
  closed: false,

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

  // A file the command wrote, offered for download under its name with its
  // exact bytes.
  offerFile: function (path, name, label) {
    var bytes = FS.readFile(path);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    link.textContent = label;
    document.getElementById('downloads').appendChild(link);
  },

  readText: function (path) {
    return FS.analyzePath(path).exists ? FS.readFile(path, { encoding: 'utf8' }) : '';
  },

  // Runs the command behind "Calculate", unless one runs or the program has
  // ended. What it leaves beyond its fields is shown once it has run.
  calculate: function () {
    if (Page.busy || Page.closed || document.body.dataset.state === 'loading') return;
    Page.busy = true;
    Page.setState('busy');
    // Pelvarin's outputs belong to the command that made them.
    var downloads = document.getElementById('downloads');
    if (downloads) {
      downloads.textContent = '';
      document.getElementById('outputs').hidden = true;
    }
    Promise.resolve(ccall(Page.program + 'Calculate', 'number', [], [], { async: true })).then(function () {
      Page.busy = false;
      Page.setState('idle');
    });
  },

  // What Pelvarin's console writes beyond the report: the summary as a
  // table and the longitudinal section.
  showBackwaterOutputs: function () {
    var table = document.getElementById('summary');
    table.textContent = '';
    Page.readText('/.page/summary').split('\n').forEach(function (line) {
      if (line === '') return;
      var row = table.insertRow();
      var at = line.indexOf('=');
      row.insertCell().textContent = line.slice(0, at);
      row.insertCell().textContent = line.slice(at + 1);
    });
    document.getElementById('picture').innerHTML = Page.readText('/.page/profile');
    document.getElementById('outputs').hidden = false;
  },

  // Ends the program, as "Quit" closes the window.
  quit: function () {
    if (Page.busy) return;
    Page.closed = true;
    document.getElementById('window').hidden = true;
    var outputs = document.getElementById('outputs');
    if (outputs) outputs.hidden = true;
    document.getElementById('closed').hidden = false;
    Page.setState('closed');
  },

  start: function () {
    document.querySelectorAll('nav a').forEach(function (link) {
      if (link.getAttribute('href') === Page.program + '.html') link.setAttribute('aria-current', 'page');
    });
    var box = document.getElementById('message');
    box.querySelector('.ok').addEventListener('click', function () { box.close(); });
    document.querySelectorAll('button[data-key]').forEach(function (button) {
      button.addEventListener('click', function () {
        if (button.dataset.key === 'c') Page.calculate();
        if (button.dataset.key === 'q') Page.quit();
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
      // Enter runs the default button's command where the window has one;
      // Escape is the cancel command, which only the calculator answers.
      if (event.key === 'Enter' && document.querySelector('button.default') && !(event.target instanceof HTMLButtonElement)) {
        event.preventDefault();
        Page.calculate();
      } else if (event.key === 'Escape' && Page.escapeQuits) {
        event.preventDefault();
        Page.quit();
      }
    });
  },
};

Module.onRuntimeInitialized = function () {
  Page.setState('idle');
};

Page.start();
