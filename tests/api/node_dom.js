// Enough of a page's DOM for the platform's browser backend to run under node: elements with
// attributes, styles, children, text and values, the focus, and a canvas that takes pixels.
(function() {
  function Element(tag) {
    this.tagName = tag.toUpperCase();
    this.attributes = {};
    this.children = [];
    this.parentNode = null;
    this.textContent = '';
    this.value = '';
    this.width = 0;
    this.height = 0;
    var properties = {};
    this.style = {
      setProperty: function(name, value) { properties[name] = value; },
      getPropertyValue: function(name) { return properties[name] || ''; },
    };
  }
  Element.prototype.setAttribute = function(name, value) { this.attributes[name] = String(value); };
  Element.prototype.removeAttribute = function(name) { delete this.attributes[name]; };
  Element.prototype.getAttribute = function(name) {
    return name in this.attributes ? this.attributes[name] : null;
  };
  Element.prototype.appendChild = function(child) {
    if (child.parentNode) child.parentNode.removeChild(child);
    this.children.push(child);
    child.parentNode = this;
    return child;
  };
  Element.prototype.removeChild = function(child) {
    this.children.splice(this.children.indexOf(child), 1);
    child.parentNode = null;
    return child;
  };
  Element.prototype.addEventListener = function() {};
  Element.prototype.focus = function() {
    if (this.getAttribute('disabled') === null) globalThis.document.activeElement = this;
  };
  Element.prototype.select = function() {};
  Element.prototype.showModal = function() {};
  Element.prototype.getContext = function() { return {putImageData: function() {}}; };
  // The one query the backend makes: the first enabled input or button inside.
  Element.prototype.querySelector = function() {
    for (var i = 0; i < this.children.length; ++i) {
      var child = this.children[i];
      if ((child.tagName === 'INPUT' || child.tagName === 'BUTTON') &&
          child.getAttribute('disabled') === null) {
        return child;
      }
      var inner = child.querySelector();
      if (inner) return inner;
    }
    return null;
  };

  var byId = {};
  ['page', 'hidden', 'status', 'error', 'error-title', 'error-message', 'error-ok'].forEach(
      function(id) { byId[id] = new Element(id === 'error' ? 'dialog' : 'div'); });
  globalThis.document = {
    activeElement: null,
    documentElement: new Element('html'),
    title: '',
    createElement: function(tag) { return new Element(tag); },
    getElementById: function(id) { return byId[id] || null; },
    querySelectorAll: function() { return []; },
    addEventListener: function() {},
  };
  globalThis.window = {devicePixelRatio: 1, addEventListener: function() {}};
  // A ratio of device to CSS pixels that never changes.
  globalThis.matchMedia = function() { return {addEventListener: function() {}}; };
  globalThis.ImageData = function(data, width, height) {
    this.data = data;
    this.width = width;
    this.height = height;
  };
})();
