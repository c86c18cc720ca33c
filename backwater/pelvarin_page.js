// Pelvarin's page beyond its window (pelvarin_page.html): the results of the
// window's command read as an engineer reads them, the chain editor with its
// table of reaches and the text of the same chain, and the sweep panel. The
// functions are the module's, called from pelvarin_web.cpp with the paths of
// the files it wrote; the editor ($PelvarinEditor) starts with the module.
mergeInto(LibraryManager.library, {
  // The summary of the window's command (pelvarin --summary) as rows of a
  // German label and the value in its unit, to the millimetre for depths and
  // to the metre for lengths; each row keeps the full value (data-value), and
  // what a user copies of the table carries the full digits. A sentence says
  // which length answers the question for this profile type.
  $PelvarinSummary: {
    // NAME: [label, kind of value]
    LABELS: {
      hn: ['Normaltiefe hn', 'depth'],
      hgr: ['Grenztiefe hgr', 'depth'],
      hb: ['Grenztiefe der Energiebilanz hb (mit beta)', 'depth'],
      profile: ['Profiltyp', 'word'],
      kind: ['Art der Weite', 'word'],
      length: ['Weite oberstrom des Kontrollprofils', 'length'],
      warning: ['Warnung', 'word'],
      direction: ['Rechenrichtung', 'direction'],
      downstream_length: ['L\u00e4nge unterstrom des Kontrollprofils', 'length'],
      jump: ['Wechselsprung', 'station'],
      jump_h1: ['Tiefe vor dem Sprung h1 (schie\u00dfend)', 'depth'],
      jump_h2: ['Tiefe nach dem Sprung h2 (str\u00f6mend)', 'depth'],
    },
    // Each profile type: what it is, and which length answers for it.
    PROFILES: {
      M1: 'Staukurve \u00fcber der Normaltiefe auf mildem Gef\u00e4lle',
      M2: 'Senkungskurve zwischen Normal- und Grenztiefe auf mildem Gef\u00e4lle',
      M3: 'schie\u00dfender Abfluss unter der Grenztiefe auf mildem Gef\u00e4lle',
      S1: 'Stau \u00fcber der Grenztiefe auf steilem Gef\u00e4lle',
      S2: 'Senkungskurve zwischen Grenz- und Normaltiefe auf steilem Gef\u00e4lle',
      S3: 'schie\u00dfender Abfluss unter der Normaltiefe auf steilem Gef\u00e4lle',
    },

    // The value as shown: depths in metres to the millimetre, lengths in
    // whole metres, words as they are.
    shown: function (name, value, kind) {
      var number = Number(value);
      if (kind === 'depth') return isFinite(number) ? number.toFixed(3) + ' m' : value;
      if (kind === 'length') return value + ' m';
      if (kind === 'direction') {
        return value === 'upstream' ? 'oberstrom (gegen die Flie\u00dfrichtung)' : 'unterstrom (mit der Flie\u00dfrichtung)';
      }
      if (kind === 'station') {
        if (number > 0) return value + ' m oberstrom des Kontrollprofils';
        if (number < 0) return String(-number) + ' m unterstrom des Kontrollprofils';
        return 'am Kontrollprofil';
      }
      return value;
    },

    // The sentence: which length is the answer for this profile type.
    answer: function (s) {
      var type = s.profile;
      var what = PelvarinSummary.PROFILES[type];
      var head = 'Profiltyp ' + type + (what ? ' (' + what + ')' : '') + ': ';
      if (s.direction === 'downstream') {
        if (type === 'M3') {
          if (s.jump === '0') return head + 'der Wechselsprung ist am Kontrollprofil eingestaut; es gibt keine L\u00e4nge unterstrom.';
          if (s.jump !== undefined) {
            return head + 'die Antwort ist die L\u00e4nge unterstrom bis zum Wechselsprung: ' + s.downstream_length +
                   ' m. Die Weite oberstrom (' + s.length + ' m) hat hier keine Bedeutung.';
          }
        }
        return head + 'die Antwort ist die L\u00e4nge unterstrom bis zur Normaltiefe: ' + s.downstream_length +
               ' m. Die Weite oberstrom (' + s.length + ' m) hat hier keine Bedeutung.';
      }
      if (type === 'S1') {
        if (s.length === '0') return head + 'der Wechselsprung steht unterhalb des Kontrollprofils: kein R\u00fcckstau.';
        return head + 'die Antwort ist die Stauweite oberstrom bis zum Wechselsprung: ' + s.length + ' m.';
      }
      if (s.kind === 'Kein') return head + 'weder Stau noch Senkung: das Kontrollprofil liegt bei der Normaltiefe.';
      return head + 'die Antwort ist die ' + s.kind + ' oberstrom des Kontrollprofils: ' + s.length + ' m.';
    },

    // Fills `table` from the summary's text; answers the values by name.
    fill: function (table, text) {
      table.textContent = '';
      var values = {};
      var lines = text.split('\n').filter(function (line) { return line !== ''; });
      lines.forEach(function (line) {
        var at = line.indexOf('=');
        if (!(line.slice(0, at) in values)) values[line.slice(0, at)] = line.slice(at + 1);
      });
      lines.forEach(function (line) {
        var at = line.indexOf('=');
        var name = line.slice(0, at), value = line.slice(at + 1);
        var label = PelvarinSummary.LABELS[name] || [name, 'word'];
        var title = label[0];
        if (name === 'length' && values.direction === 'downstream') title += ' (hier ohne Bedeutung)';
        if (name === 'length' && values.direction === 'upstream' && values.kind !== 'Kein') {
          title = values.kind + (values.profile === 'S1' ? ' oberstrom bis zum Wechselsprung' : ' oberstrom des Kontrollprofils');
        }
        if (name === 'downstream_length') title += values.jump !== undefined ? ' bis zum Wechselsprung' : ' bis zur Normaltiefe';
        var row = table.insertRow();
        row.dataset.name = name;
        row.dataset.value = value;
        row.title = name + '=' + value;
        row.insertCell().textContent = title;
        var cell = row.insertCell();
        cell.textContent = PelvarinSummary.shown(name, value, label[1]);
        cell.className = label[1] === 'word' ? 'value word' : 'value';
      });
      return values;
    },

    // What a user copies of the table: each row selected as label TAB the
    // full value, not the rounded one shown.
    copy: function (event) {
      var selection = document.getSelection();
      if (!selection || selection.isCollapsed) return;
      var rows = Array.from(event.currentTarget.querySelectorAll('tr[data-name]')).filter(function (row) {
        return selection.containsNode(row, true);
      });
      if (rows.length === 0) return;
      event.clipboardData.setData('text/plain', rows.map(function (row) {
        return row.cells[0].textContent + '\t' + row.dataset.value + '\n';
      }).join(''));
      event.preventDefault();
    },
  },

  // The summary of a chain (pelvarin --chain FILE --summary): a row per
  // NAME=VALUE (data-name, the value as written), under a heading per reach,
  // junction and jump, each with a German label.
  $PelvarinChainSummary: {
    REACH: {
      x0: 'Anfang x [m]', x1: 'Ende x [m]', slope: 'Gef\u00e4lle', hn: 'Normaltiefe hn [m]', hc: 'Grenztiefe hc [m]',
      profile: 'Profiltypen (von oben)', h_start: 'Tiefe am Anfang [m]', h_end: 'Tiefe am Ende [m]',
    },
    JUNCTION: {
      x: 'Station x [m]', element: 'Bauwerk', h_up: 'Tiefe oberhalb [m]', h_down: 'Tiefe unterhalb [m]', flow: 'Abfluss',
    },
    JUMP: { reach: 'in Strecke', x: 'Station x [m]', h1: 'Tiefe davor h1 [m]', h2: 'Tiefe danach h2 [m]' },
    HEADINGS: { reach: 'Strecke', junction: '\u00dcbergang', jump: 'Wechselsprung' },
    WORDS: {
      mild: 'mild', steep: 'steil', horizontal: 'horizontal', adverse: 'Gegengef\u00e4lle',
      plain: 'ohne Bauwerk', drop: 'Absturz', weir: 'Wehr',
      subcritical: 'str\u00f6mend', supercritical: 'schie\u00dfend', control: 'Kontrolle (Grenztiefe)',
      'inflow-drowned': 'schie\u00dfender Zufluss eingestaut',
      'jump-beyond-end': 'Wechselsprung unterhalb des Endes',
      'leaves-supercritical': 'schie\u00dfender Abfluss am Ende',
      'tailwater-below-critical': 'Unterwasser unter der Grenztiefe: freier \u00dcberfall',
      'weir-drowned': 'Wehr eingestaut',
      'level-mismatch': 'Energieh\u00f6he am Anfang passt nicht zu H',
      'reach-short': 'Strecke zu kurz f\u00fcr ihr Profil',
    },

    fill: function (table, text) {
      table.textContent = '';
      var heading = '';
      text.split('\n').forEach(function (line) {
        if (line === '') return;
        var at = line.indexOf('=');
        var name = line.slice(0, at), value = line.slice(at + 1);
        var parts = name.split('.');
        var label = name;
        var group = '';
        if (parts.length === 3) {
          group = PelvarinChainSummary.HEADINGS[parts[0]] + ' ' + parts[1];
          var labels = parts[0] === 'reach' ? PelvarinChainSummary.REACH
                     : parts[0] === 'junction' ? PelvarinChainSummary.JUNCTION : PelvarinChainSummary.JUMP;
          label = labels[parts[2]] || parts[2];
        } else if (name === 'chain_length') {
          label = 'L\u00e4nge der Kette [m]';
        } else if (name === 'reaches') {
          label = 'Strecken';
        } else if (name === 'warning') {
          group = 'Hinweise';
          label = 'Warnung';
        }
        if (group !== heading) {
          heading = group;
          var head = table.insertRow();
          head.className = 'group';
          var th = document.createElement('th');
          th.colSpan = 3;
          th.textContent = group;
          head.appendChild(th);
        }
        var row = table.insertRow();
        row.dataset.name = name;
        row.title = name;
        row.insertCell().textContent = label;
        var cell = row.insertCell();
        cell.textContent = value;
        cell.className = 'value';
        row.insertCell().textContent = PelvarinChainSummary.WORDS[value] || '';
      });
    },
  },

  // The chain editor: the table of reaches with both ends, the junctions and
  // the flow, and the text of the same chain (textarea "chain"), each
  // following the other. The text is the truth: it is parsed into the table
  // on every change, and a change in the table writes the lines it touches
  // anew, keeping comments, blank lines and the lines it does not touch as
  // they were. A text the table cannot show (an unknown word, a field twice,
  // a junction out of place) leaves the table disabled, with the line named,
  // until the text is mended; "Kette berechnen" tells the reader's reason.
  $PelvarinEditor: {
    FIELDS: {
      flow: ['Q', 'beta'],
      reach: ['L', 'bso', 'm', 'n', 'kst', 'Iso'],
      drop: ['dz'],
      weir: ['p', 'b', 'mu', 'dz'],
    },
    UPSTREAM: {
      critical: [], normal: [], none: [], depth: ['h'], gate: ['a', 'cc'], level: ['H'],
    },
    DOWNSTREAM: { normal: [], critical: [], depth: ['h'], weir: ['p', 'b', 'mu'] },
    UNITS: { Q: 'm\u00b3/s', beta: '-', h: 'm', a: 'm', cc: '-', H: 'm', p: 'm', b: 'm', mu: '-', dz: 'm' },
    EXAMPLE: '# Beispiel: mild, steil, Absturz, mild bis zum freien \u00dcberfall\n' +
             'flow Q=20 beta=1\n' +
             'upstream critical\n' +
             'reach L=1500 bso=4 m=2 n=2 kst=35 Iso=0.0006\n' +
             'reach L=400 bso=3 m=1 n=1.5 kst=55 Iso=0.02\n' +
             'drop dz=0.5\n' +
             'reach L=2500 bso=5 m=2 n=2 kst=32 Iso=0.0004\n' +
             'downstream critical\n',
    model: null,

    element: function (selector) {
      return document.querySelector('#chain ' + selector);
    },

    text: function () {
      return document.querySelector('textarea[name="chain"]');
    },

    // An item of the text: its word, its kind (ends), its values by name,
    // the line as written, the lines before it (comments, blank), its
    // trailing comment, and whether the table changed it.
    item: function (word, kind, values, pre) {
      return { word: word, kind: kind, values: values, raw: null, pre: pre || [], note: '', dirty: true };
    },

    // The text as a model, or { line, reason } where the table cannot show it.
    parse: function (text) {
      var E = PelvarinEditor;
      var model = { head: [], flow: null, up: null, reaches: [], down: null, tail: [] };
      var pending = [];
      var lines = text.split('\n');
      if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
      for (var i = 0; i < lines.length; ++i) {
        var line = lines[i];
        var hash = line.indexOf('#');
        var body = hash >= 0 ? line.slice(0, hash) : line;
        var tokens = body.replace(/[\r\t]/g, ' ').split(' ').filter(function (t) { return t !== ''; });
        if (tokens.length === 0) {
          pending.push(line);
          continue;
        }
        var fail = function (reason) { return { line: i + 1, reason: reason }; };
        var word = tokens[0], kind = '', rest = tokens.slice(1), names;
        if (word === 'upstream' || word === 'downstream') {
          var kinds = word === 'upstream' ? E.UPSTREAM : E.DOWNSTREAM;
          kind = rest.shift();
          if (!(kind in kinds)) return fail('unbekannte Art des ' + (word === 'upstream' ? 'oberen' : 'unteren') + ' Endes');
          names = kinds[kind];
        } else if (word in E.FIELDS) {
          names = E.FIELDS[word];
        } else {
          return fail('unbekanntes Wort ' + word);
        }
        var values = {};
        for (var t = 0; t < rest.length; ++t) {
          var eq = rest[t].indexOf('=');
          var name = eq > 0 ? rest[t].slice(0, eq) : '';
          if (names.indexOf(name) < 0 || name in values) return fail('Angabe ' + rest[t] + ' hier nicht lesbar');
          values[name] = rest[t].slice(eq + 1);
        }
        var item = E.item(word, kind, values, pending);
        pending = [];
        item.raw = line;
        item.dirty = false;
        item.note = hash >= 0 ? line.slice(body.replace(/\s+$/, '').length) : '';
        if (word === 'flow' || word === 'upstream' || word === 'downstream') {
          var slot = word === 'flow' ? 'flow' : word === 'upstream' ? 'up' : 'down';
          if (model[slot]) return fail('zweimal ' + word);
          model[slot] = item;
        } else if (word === 'reach') {
          var last = model.reaches[model.reaches.length - 1];
          if (last && last.joint === undefined) last.joint = null;
          model.reaches.push({ item: item, joint: undefined });
        } else {
          var before = model.reaches[model.reaches.length - 1];
          if (!before || before.joint) return fail(word + ' steht nicht zwischen zwei Strecken');
          before.joint = item;
        }
      }
      model.reaches.forEach(function (r) { if (r.joint === undefined) r.joint = null; });
      var end = model.reaches[model.reaches.length - 1];
      if (end && end.joint) return { line: lines.indexOf(end.joint.raw) + 1, reason: end.joint.word + ' nach der letzten Strecke' };
      model.tail = pending;
      return model;
    },

    // One item's line: as written where the table left it, else anew.
    line: function (item) {
      if (!item.dirty && item.raw !== null) return item.raw;
      var E = PelvarinEditor;
      var names = item.word === 'upstream' ? E.UPSTREAM[item.kind] : item.word === 'downstream' ? E.DOWNSTREAM[item.kind]
                : E.FIELDS[item.word];
      var words = [item.word];
      if (item.kind) words.push(item.kind);
      names.forEach(function (name) {
        var value = (item.values[name] || '').trim();
        if (value !== '') words.push(name + '=' + value);
      });
      return words.join(' ') + item.note;
    },

    write: function (model) {
      var E = PelvarinEditor;
      var out = model.head.slice();
      var put = function (item) { if (item) out.push.apply(out, item.pre.concat([E.line(item)])); };
      put(model.flow);
      put(model.up);
      model.reaches.forEach(function (r) { put(r.item); put(r.joint); });
      put(model.down);
      out.push.apply(out, model.tail);
      return out.join('\n') + '\n';
    },

    // The table changed the model: the text follows.
    changed: function () {
      PelvarinEditor.text().value = PelvarinEditor.write(PelvarinEditor.model);
    },

    // The text changed: the table follows where it can show it.
    read: function () {
      var E = PelvarinEditor;
      var parsed = E.parse(E.text().value);
      var note = E.element('.note');
      var table = E.element('.editor');
      if (parsed.reason) {
        note.textContent = 'Zeile ' + parsed.line + ': ' + parsed.reason +
                           ' \u2013 die Tabelle folgt wieder, sobald der Text lesbar ist.';
        table.disabled = true;
        return;
      }
      note.textContent = '';
      table.disabled = false;
      E.model = parsed;
      E.render();
    },

    input: function (item, name, unit) {
      var label = document.createElement('label');
      label.textContent = name + ' ';
      var input = document.createElement('input');
      input.className = 'edit right';
      input.value = item.values[name] || '';
      input.size = 7;
      input.dataset.field = name;
      input.addEventListener('input', function () {
        item.values[name] = input.value;
        item.dirty = true;
        PelvarinEditor.changed();
      });
      label.appendChild(input);
      if (unit) label.appendChild(document.createTextNode(' [' + unit + ']'));
      return label;
    },

    // A boundary: its kind as a choice and the fields of that kind.
    boundary: function (place, slot, kinds, labels, fallback) {
      var E = PelvarinEditor;
      place.textContent = '';
      var item = E.model[slot] || E.item(slot === 'up' ? 'upstream' : 'downstream', fallback, {});
      var select = document.createElement('select');
      Object.keys(kinds).forEach(function (kind) {
        var option = document.createElement('option');
        option.value = kind;
        option.textContent = labels[kind];
        select.appendChild(option);
      });
      select.value = item.kind;
      select.addEventListener('change', function () {
        item.kind = select.value;
        item.dirty = true;
        E.model[slot] = item;
        E.changed();
        E.render();
      });
      place.appendChild(select);
      kinds[item.kind].forEach(function (name) { place.appendChild(E.input(item, name, E.UNITS[name])); });
    },

    render: function () {
      var E = PelvarinEditor;
      var model = E.model;
      var flow = E.element('.flow');
      flow.textContent = '';
      if (!model.flow) model.flow = E.item('flow', '', {});
      flow.appendChild(E.input(model.flow, 'Q', E.UNITS.Q));
      flow.appendChild(E.input(model.flow, 'beta', E.UNITS.beta));
      E.boundary(E.element('.upstream'), 'up', E.UPSTREAM, {
        critical: 'Grenztiefe (freier Zufluss aus einem Becken)', normal: 'Normaltiefe (langer Zulauf)',
        none: 'kein schie\u00dfender Zufluss', depth: 'schie\u00dfende Tiefe h', gate: 'Sch\u00fctz (\u00d6ffnung a, cc)',
        level: 'Energieh\u00f6he H \u00fcber Sohle',
      }, 'critical');
      E.boundary(E.element('.downstream'), 'down', E.DOWNSTREAM, {
        normal: 'Normaltiefe', critical: 'freier \u00dcberfall (Grenztiefe)', depth: 'Unterwassertiefe h',
        weir: 'Wehr (Kronenh\u00f6he p, Breite b, mu)',
      }, 'critical');
      var body = E.element('.reaches tbody');
      body.textContent = '';
      model.reaches.forEach(function (reach, k) {
        var row = body.insertRow();
        row.className = 'reach';
        row.insertCell().textContent = String(k + 1);
        E.FIELDS.reach.forEach(function (name) {
          var input = E.input(reach.item, name, '');
          input.firstChild.textContent = '';
          row.insertCell().appendChild(input);
        });
        var tools = row.insertCell();
        tools.className = 'tools';
        [['\u2191', 'nach oben', k > 0, function () { E.swap(k - 1); }],
         ['\u2193', 'nach unten', k + 1 < model.reaches.length, function () { E.swap(k); }],
         ['\u00d7', 'entfernen', model.reaches.length > 1, function () { E.remove(k); }]].forEach(function (b) {
          var button = document.createElement('button');
          button.type = 'button';
          button.className = 'button small';
          button.textContent = b[0];
          button.title = 'Strecke ' + (k + 1) + ' ' + b[1];
          button.disabled = !b[2];
          button.addEventListener('click', b[3]);
          tools.appendChild(button);
        });
        if (k + 1 === model.reaches.length) return;
        var joint = body.insertRow();
        joint.className = 'joint';
        joint.insertCell();
        var cell = joint.insertCell();
        cell.colSpan = 7;
        var select = document.createElement('select');
        [['plain', '\u00dcbergang ohne Bauwerk'], ['drop', 'Absturz dz'], ['weir', 'Wehr p, b, mu (dz)']].forEach(function (o) {
          var option = document.createElement('option');
          option.value = o[0];
          option.textContent = o[1];
          select.appendChild(option);
        });
        select.value = reach.joint ? reach.joint.word : 'plain';
        select.title = '\u00dcbergang von Strecke ' + (k + 1) + ' zu ' + (k + 2);
        select.addEventListener('change', function () {
          var keep = reach.joint ? reach.joint.values : {};
          reach.joint = select.value === 'plain' ? null : E.item(select.value, '', keep, reach.joint ? reach.joint.pre : []);
          E.changed();
          E.render();
        });
        cell.appendChild(select);
        if (reach.joint) {
          E.FIELDS[reach.joint.word].forEach(function (name) { cell.appendChild(E.input(reach.joint, name, E.UNITS[name])); });
        }
      });
    },

    // Reaches k and k + 1 change places; the junctions stay between them.
    swap: function (k) {
      var r = PelvarinEditor.model.reaches;
      var item = r[k].item;
      r[k].item = r[k + 1].item;
      r[k + 1].item = item;
      PelvarinEditor.changed();
      PelvarinEditor.render();
    },

    // Reach k goes with the junction below it (the last reach with the one
    // above it, which would otherwise end the chain).
    remove: function (k) {
      var r = PelvarinEditor.model.reaches;
      r.splice(k, 1);
      if (k === r.length && k > 0) r[k - 1].joint = null;
      PelvarinEditor.changed();
      PelvarinEditor.render();
    },

    // A new reach at the end, as the last one was.
    add: function () {
      var E = PelvarinEditor;
      var r = E.model.reaches;
      var last = r[r.length - 1];
      var values = last ? Object.assign({}, last.item.values) : { L: '1000', bso: '4', m: '2', n: '2', kst: '35', Iso: '0.001' };
      r.push({ item: E.item('reach', '', values), joint: null });
      E.changed();
      E.render();
    },

    // The text of a file: its name becomes the chain's name.
    load: function (file) {
      var E = PelvarinEditor;
      var reader = new FileReader();
      reader.onload = function () {
        E.text().value = reader.result;
        document.querySelector('input[name="chain_name"]').value = file.name;
        E.read();
      };
      reader.readAsText(file, 'utf-8');
    },

    // The text saved under the chain's name, as UTF-8; the object URL goes
    // once the download has started.
    save: function () {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([PelvarinEditor.text().value], { type: 'text/plain' }));
      link.download = document.querySelector('input[name="chain_name"]').value || 'kette.txt';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    },

    start: function () {
      var E = PelvarinEditor;
      if (!document.getElementById('chain')) return;
      var text = E.text();
      if (text.value === '') text.value = E.EXAMPLE;
      text.addEventListener('input', E.read);
      E.element('.add').addEventListener('click', E.add);
      E.element('.save').addEventListener('click', E.save);
      var file = E.element('input[type="file"]');
      E.element('.load').addEventListener('click', function () { file.click(); });
      file.addEventListener('change', function () {
        if (file.files.length > 0) E.load(file.files[0]);
        file.value = '';
      });
      E.read();
      document.getElementById('summary').addEventListener('copy', PelvarinSummary.copy);
      // The sweep's picture, narrow under the window, opens over the page
      // at a click and closes at the next.
      var sweep = document.getElementById('sweep_picture');
      sweep.title = 'Klicken: gro\u00df zeigen';
      sweep.addEventListener('click', function () { sweep.classList.toggle('large'); });
    },
  },
  $PelvarinEditor__deps: ['$PelvarinSummary'],
  $PelvarinEditor__postset: 'PelvarinEditor.start();',

  showBackwaterOutputs__deps: ['$PelvarinSummary', '$PelvarinEditor'],
  showBackwaterOutputs: function (summaryPath, picturePath) {
    var text = Page.readText(UTF8ToString(summaryPath));
    var values = PelvarinSummary.fill(document.getElementById('summary'), text);
    document.getElementById('answer').textContent = PelvarinSummary.answer(values);
    document.getElementById('summary_text').textContent = text;
    document.getElementById('picture').innerHTML = Page.readText(UTF8ToString(picturePath));
    document.getElementById('outputs').hidden = false;
  },

  hideBackwaterOutputs: function () {
    document.getElementById('outputs').hidden = true;
    document.getElementById('picture').textContent = '';
  },

  showChainOutputs__deps: ['$PelvarinChainSummary'],
  showChainOutputs: function (summaryPath, picturePath) {
    PelvarinChainSummary.fill(document.getElementById('chain_summary'), Page.readText(UTF8ToString(summaryPath)));
    document.getElementById('chain_picture').innerHTML = Page.readText(UTF8ToString(picturePath));
    document.getElementById('chain_outputs').hidden = false;
  },

  hideChainOutputs: function () {
    document.getElementById('chain_outputs').hidden = true;
    document.getElementById('chain_picture').textContent = '';
    document.getElementById('chain_summary').textContent = '';
  },

  showSweepOutputs: function (picturePath, rows) {
    document.getElementById('sweep_picture').innerHTML = Page.readText(UTF8ToString(picturePath));
    document.getElementById('sweep_rows').textContent = rows + (rows === 1 ? ' Wert' : ' Werte') + ' berechnet';
    document.getElementById('sweep_outputs').hidden = false;
  },

  hideSweepOutputs: function () {
    document.getElementById('sweep_outputs').hidden = true;
    document.getElementById('sweep_picture').textContent = '';
  },

  // The chain editor's text into the in-memory folder at `path`, as the
  // bytes of the file the editor saves (UTF-8).
  storeChainText: function (path) {
    FS.writeFile(UTF8ToString(path), document.querySelector('textarea[name="chain"]').value);
  },
});
