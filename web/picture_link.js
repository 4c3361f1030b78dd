// The page's link to the picture of the field as it stands, field.png: below the window, after
// its controls and the record's link in the tab order. The picture is made only when the link
// is used, by the program (sf_field_png), as the desktop's --picture makes it. Loaded with emcc
// --js-library.
mergeInto(LibraryManager.library, {
  $SFPicture: {
    url: null,  // the link's address
    // The address of the field as it is now, made before the browser follows the link.
    refresh: function(event) {
      var link = event.currentTarget;
      var start = _sf_field_png();
      var bytes = HEAPU8.slice(start, start + _sf_field_png_size());
      var old = SFPicture.url;
      SFPicture.url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
      link.href = SFPicture.url;
      // A download from the address before may still be reading it.
      if (old !== null) setTimeout(function() { URL.revokeObjectURL(old); }, 60000);
    },
  },

  sf_picture_link__deps: ['$SFPicture', '$SFLinkRow'],
  sf_picture_link: function(text, file) {
    var link = document.createElement('a');
    link.id = 'picture';
    link.download = UTF8ToString(file);
    link.textContent = UTF8ToString(text);
    link.href = '#';
    ['click', 'auxclick', 'contextmenu'].forEach(function(kind) {
      link.addEventListener(kind, SFPicture.refresh);
    });
    SFLinkRow(link);  // in the row of the page's links (scene_link.js)
  },
});
