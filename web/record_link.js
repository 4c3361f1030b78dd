// The page's link to the current run's record, the file its text names: below the window, after its controls
// in the tab order; until the first Start a disabled link without an address. The page keeps
// the record's text: the program hands over each row at its tick, and the download's address
// is made again only when the link is used, not at every tick. Loaded with emcc --js-library.
mergeInto(LibraryManager.library, {
  $SFRecord: {
    link: null,
    blob: null,   // the record up to the strings in rows
    rows: [],     // the rows handed over since, each tick's bytes
    url: null,    // the link's address
    current: false,  // whether the address holds every row handed over
    fold: function() {
      SFRecord.blob = new Blob([SFRecord.blob].concat(SFRecord.rows), {type: 'text/csv'});
      SFRecord.rows = [];
    },
    // The address of what is recorded so far, made before the browser follows the link.
    refresh: function() {
      if (SFRecord.blob === null || SFRecord.current) return;
      SFRecord.fold();
      var old = SFRecord.url;
      SFRecord.url = URL.createObjectURL(SFRecord.blob);
      SFRecord.current = true;
      SFRecord.link.href = SFRecord.url;
      // A download from the address before may still be reading it.
      if (old !== null) setTimeout(function() { URL.revokeObjectURL(old); }, 60000);
    },
  },

  // The numbers pupils compare, in a line below the window, after the record's link: made at
  // the first numbers, and read by a screen reader as the page's text.
  sf_numbers_line: function(text) {
    var line = document.getElementById('numbers');
    if (line === null) {
      line = document.createElement('p');
      line.id = 'numbers';
      line.style.margin = '8px';
      line.style.font = '12px sans-serif';
      document.getElementById('page').appendChild(line);
    }
    line.textContent = UTF8ToString(text);
  },

  // The keyboard's help, text below the window that a screen reader reads and the eye does
  // not see: it takes no room on the page.
  sf_keyboard_help: function(text) {
    var line = document.createElement('p');
    line.id = 'keys';
    line.style.cssText = 'position: absolute; width: 1px; height: 1px; margin: -1px; ' +
        'overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; border: 0; padding: 0';
    line.textContent = UTF8ToString(text);
    document.getElementById('page').appendChild(line);
  },

  sf_record_link__deps: ['$SFRecord', '$SFLinkRow'],
  sf_record_link: function(text, file) {
    var link = document.createElement('a');
    link.id = 'record';
    link.download = UTF8ToString(file);
    link.textContent = UTF8ToString(text);
    link.setAttribute('role', 'link');
    link.setAttribute('aria-disabled', 'true');
    link.style.color = 'GrayText';
    ['click', 'auxclick', 'contextmenu'].forEach(function(kind) {
      link.addEventListener(kind, SFRecord.refresh);
    });
    SFRecord.link = link;
    SFLinkRow(link);  // in the row of the page's links (scene_link.js)
  },

  // A new record: its header and the row of tick 0. Handed over as bytes, not decoded as text:
  // decoding would drop the German header's byte-order mark.
  sf_record_begin__deps: ['$SFRecord'],
  sf_record_begin: function(rows, size) {
    SFRecord.blob = new Blob([], {type: 'text/csv'});
    SFRecord.rows = [HEAPU8.slice(rows, rows + size)];
    SFRecord.current = false;
    SFRecord.link.removeAttribute('aria-disabled');
    SFRecord.link.style.color = '';
    SFRecord.refresh();
  },

  // The row of a tick.
  sf_record_rows__deps: ['$SFRecord'],
  sf_record_rows: function(rows, size) {
    SFRecord.rows.push(HEAPU8.slice(rows, rows + size));
    SFRecord.current = false;
    // A long run's strings are folded into its blob, a minute of rows at a time.
    if (SFRecord.rows.length >= 1200) SFRecord.fold();
  },
});
