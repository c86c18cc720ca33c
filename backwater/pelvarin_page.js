// Pelvarin's page beside its window (pelvarin_page.html): what the console
// program writes beyond the report, the summary as a table and the
// longitudinal section as a picture. The functions are the module's, called
// from pelvarin_web.cpp with the paths of the files it wrote.
mergeInto(LibraryManager.library, {
  showBackwaterOutputs: function (summaryPath, picturePath) {
    var table = document.getElementById('summary');
    table.textContent = '';
    Page.readText(UTF8ToString(summaryPath)).split('\n').forEach(function (line) {
      if (line === '') return;
      var row = table.insertRow();
      var at = line.indexOf('=');
      row.insertCell().textContent = line.slice(0, at);
      row.insertCell().textContent = line.slice(at + 1);
    });
    document.getElementById('picture').innerHTML = Page.readText(UTF8ToString(picturePath));
    document.getElementById('outputs').hidden = false;
  },

  hideBackwaterOutputs: function () {
    document.getElementById('outputs').hidden = true;
  },
});
