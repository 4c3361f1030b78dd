// The page's link to the scene on the screen: below the window, after its controls and the
// other links in the tab order, its address this page's own with the spin edits' values in its
// query (?ball1=X,Y,VX,VY,R&ball2=...), as the program reads them (sf_scene_query). A teacher
// copies it and hands the class the scene. Loaded with emcc --js-library.
mergeInto(LibraryManager.library, {
  // The row of the page's links below the window, made with its first link: one line for all
  // of them (it wraps where their texts are longer than the window is wide).
  $SFLinkRow: function(link) {
    var row = document.getElementById('links');
    if (row === null) {
      row = document.createElement('p');
      row.id = 'links';
      row.style.cssText = 'margin: 8px; font: 12px sans-serif; display: flex; flex-wrap: wrap; ' +
          'column-gap: 24px; row-gap: 4px';
      document.getElementById('page').appendChild(row);
    }
    row.appendChild(link);
  },

  $SFScene: {
    link: null,
    // The address again, from the values the spin edits hold now.
    update: function() {
      if (SFScene.link === null) return;
      var query = UTF8ToString(_sf_scene_query());
      SFScene.link.href = location.href.split(/[?#]/)[0] + '?' + query;
    },
  },

  sf_scene_link__deps: ['$SFScene', '$SFLinkRow'],
  sf_scene_link: function(text) {
    var link = document.createElement('a');
    link.id = 'scene';
    link.textContent = UTF8ToString(text);
    SFScene.link = link;
    SFScene.update();
    SFLinkRow(link);
    // A spin edit's value changes by what the page hands the program: typing (an assistive
    // tool's value too comes as input), its arrows and keys, and the clamp when it loses the
    // focus. These listeners on the page run after the program's own on the spin edit (a click on Start too).
    var page = document.getElementById('page');
    ['input', 'click', 'keydown', 'focusout'].forEach(function(kind) {
      page.addEventListener(kind, SFScene.update);
    });
  },

  sf_scene_link_update__deps: ['$SFScene'],
  sf_scene_link_update: function() { SFScene.update(); },
});
