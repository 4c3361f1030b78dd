// The single file's module: gzipped, as base64, in the page itself, since a page opened from
// file:// cannot fetch it. The browser inflates it and compiles it, and the program starts as it
// does from the .wasm beside index.html. Base64 of the plain module would take a third more
// than the module.
var Module = typeof Module != 'undefined' ? Module : {};
if (typeof DecompressionStream !== 'function') {
  // A browser too old to inflate it: the shell's note instead of the program, which never starts.
  (function() {
    var note = document.getElementById('no-wasm');
    note.querySelectorAll('p').forEach(function(p) { p.hidden = p.lang !== SFShellLanguage; });
    note.hidden = false;
  })();
  Module.instantiateWasm = function() { return {}; };
} else Module.instantiateWasm = function(imports, receiveInstance) {
  var text = atob('{{{ MODULE }}}');
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  var inflated = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  new Response(inflated).arrayBuffer()
    .then(function(binary) { return WebAssembly.instantiate(binary, imports); })
    .then(function(result) { receiveInstance(result.instance, result.module); },
          function(reason) { err('failed to asynchronously prepare wasm: ' + reason); abort(reason); });
  return {};
};
