// The page side of the browser's platform layer: elements by handle, their events sent back to
// the program (sf_event, sf_timer, sf_posted, sf_error_closed), the field's <canvas> and the
// error box. Loaded with emcc --js-library.
mergeInto(LibraryManager.library, {
  $SF: {
    els: [],
    // The running timers by id: their interval, and the browser's timer while the page is shown.
    timers: {},
    add: function(el) {
      if (!SF.entering) {
        // Every focus that comes to a control's element, by key, click or code, once.
        SF.entering = true;
        document.addEventListener('focusin', function(e) {
          if (e.target.sfHandle !== undefined) _sf_enter(e.target.sfHandle);
        }, true);
        // A press on a part of the window that takes no focus (the field, the panel, a disabled
        // control, which the press goes through) leaves the focus where it is, as on the
        // desktop: the browser would move it to the page's body, and the spin edit left would
        // clamp its value.
        document.addEventListener('mousedown', function(e) {
          var t = e.target;
          if (t.closest && t.closest('#page') && !t.closest('input:enabled, button:enabled, label')) {
            e.preventDefault();
          }
        }, true);
        // A hidden page holds its timers, and the run goes on at the same tick when it is shown
        // again: the browser would otherwise throttle them to about one tick a second.
        document.addEventListener('visibilitychange', function() {
          for (var id in SF.timers) {
            if (document.hidden) SF.pause(Number(id));
            else SF.resume(Number(id));
          }
        });
      }
      SF.els.push(el);
      el.sfHandle = SF.els.length - 1;
      return el.sfHandle;
    },
    root: function(handle) {
      if (handle >= 0) return SF.els[handle];
      return handle === -1 ? document.getElementById('page') : document.getElementById('hidden');
    },
    resume: function(id) {
      var timer = SF.timers[id];
      if (timer.handle === null && !document.hidden) {
        timer.handle = setInterval(function() { _sf_timer(id); }, timer.ms);
      }
    },
    pause: function(id) {
      var timer = SF.timers[id];
      if (timer.handle !== null) clearInterval(timer.handle);
      timer.handle = null;
    },
    // Tells the program when the ratio of device to CSS pixels changes (a zoom, a window moved
    // to another screen), while it runs or is idle: a query for the ratio now, asked again
    // after each change, and a resize, which a zoom fires too.
    watchRatio: function() {
      var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', function() {
        SF.watchRatio();
        _sf_rescale();
      }, {once: true});
    },
  },

  sf_create__deps: ['$SF'],
  sf_create: function(tag, parent) {
    var el = document.createElement(UTF8ToString(tag));
    // Controls made for hidden texts (-2) stay out of sight; all others take their place.
    SF.root(parent === -1 || parent >= 0 ? parent : -2).appendChild(el);
    return SF.add(el);
  },
  sf_destroy__deps: ['$SF'],
  sf_destroy: function(h) {
    var el = SF.els[h];
    if (el && el.parentNode) el.parentNode.removeChild(el);
    SF.els[h] = null;
  },
  sf_style__deps: ['$SF'],
  sf_style: function(h, property, value) {
    SF.els[h].style.setProperty(UTF8ToString(property), UTF8ToString(value));
  },
  sf_attr__deps: ['$SF'],
  sf_attr: function(h, name, value) {
    var el = SF.els[h];
    if (value) el.setAttribute(UTF8ToString(name), UTF8ToString(value));
    else el.removeAttribute(UTF8ToString(name));
  },
  sf_text__deps: ['$SF'],
  sf_text: function(h, text) { SF.els[h].textContent = UTF8ToString(text); },
  sf_focus__deps: ['$SF'],
  sf_focus: function(h) { SF.els[h].focus(); },
  sf_focus_first__deps: ['$SF'],
  sf_focus_first: function(h) {
    // The page's order is the tab order: the first enabled input or button.
    // The page is not scrolled to it: a narrow window shows the form from its left edge.
    var first = SF.els[h].querySelector('input:not([disabled]), button:not([disabled])');
    if (first) first.focus({preventScroll: true});
  },
  sf_blur: function() { if (document.activeElement) document.activeElement.blur(); },
  sf_focused__deps: ['$SF'],
  sf_focused: function(h) { return document.activeElement === SF.els[h] ? 1 : 0; },
  sf_select__deps: ['$SF'],
  sf_select: function(h) { SF.els[h].select(); },
  sf_value__deps: ['$SF'],
  sf_value: function(h, buffer, size) {
    var value = SF.els[h].value;
    stringToUTF8(value, buffer, size);
    return lengthBytesUTF8(value);
  },
  sf_set_value__deps: ['$SF'],
  sf_set_value: function(h, value) { SF.els[h].value = UTF8ToString(value); },
  sf_listen__deps: ['$SF'],
  sf_listen: function(h, kinds) {
    var el = SF.els[h];
    var send = function(kind) { _sf_event(h, kind); };
    if (kinds & 1) {
      // A click that a touch or a pen made is a tap, where the element asks for taps.
      if (kinds & 64) {
        el.addEventListener('pointerdown', function(e) { el.sfTap = e.pointerType !== 'mouse'; });
      }
      el.addEventListener('click', function() {
        var tap = el.sfTap;
        el.sfTap = false;
        send(tap ? 64 : 1);
      });
      // An arrow keeps the focus where it is until its click moves it.
      if (el.tagName !== 'BUTTON') el.addEventListener('mousedown', function(e) { e.preventDefault(); });
    }
    if (kinds & 2) {
      el.addEventListener('mousedown', function() { el.sfByMouse = true; });
      el.addEventListener('focus', function() {
        var byMouse = el.sfByMouse;
        el.sfByMouse = false;
        if (!byMouse) send(2);
      });
    }
    if (kinds & 4) el.addEventListener('blur', function() { el.sfByMouse = false; send(4); });
    if (kinds & 8) el.addEventListener('input', function() { send(8); });
    if (kinds & 48) {
      el.addEventListener('keydown', function(e) {
        if (e.key === 'ArrowUp' && (kinds & 16)) { e.preventDefault(); send(16); }
        if (e.key === 'ArrowDown' && (kinds & 32)) { e.preventDefault(); send(32); }
      });
    }
  },
  // A key that types one printable ASCII character, without Ctrl, Alt or Meta, outside every
  // element that takes text; the browser's and the screen reader's keys all have a modifier
  // or are not printable, and a spin edit keeps what it types. While the error box is open the
  // window waits, as behind the desktop's modal box.
  sf_listen_keys: function(form) {
    document.addEventListener('keydown', function(e) {
      if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing || e.defaultPrevented) return;
      if (document.getElementById('error').open) return;
      if (e.key.length !== 1 || e.key < ' ' || e.key > '~') return;
      var target = e.target;
      if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' ||
                     target.tagName === 'SELECT' || target.isContentEditable)) return;
      if (_sf_key(form, e.key.charCodeAt(0))) e.preventDefault();
    });
  },
  sf_order__deps: ['$SF'],
  sf_order: function(parent, children, count) {
    var el = SF.els[parent];
    for (var i = 0; i < count; ++i) el.appendChild(SF.els[HEAP32[(children >> 2) + i]]);
  },
  sf_timer_start__deps: ['$SF'],
  sf_timer_start: function(id, ms) {
    if (SF.timers[id] === undefined) {
      SF.timers[id] = {ms: ms, handle: null};
      SF.resume(id);
    }
  },
  sf_timer_stop__deps: ['$SF'],
  sf_timer_stop: function(id) {
    if (SF.timers[id] !== undefined) { SF.pause(id); delete SF.timers[id]; }
  },
  sf_post: function(id) { setTimeout(function() { _sf_posted(id); }, 0); },
  sf_device_ratio: function() { return window.devicePixelRatio || 1; },
  sf_canvas_size__deps: ['$SF'],
  sf_canvas_size: function(h, width, height, ratio) {
    var canvas = SF.els[h];
    canvas.width = width;
    canvas.height = height;
    // Each device pixel of the layout is one of the canvas, so the browser scales nothing.
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    if (!SF.watching) {
      SF.watching = true;
      SF.watchRatio();
      window.addEventListener('resize', function() { _sf_rescale(); });
    }
  },
  sf_canvas_put__deps: ['$SF'],
  sf_canvas_put: function(h, pixels, width, height, left, top) {
    var canvas = SF.els[h];
    if (!canvas.sfContext) canvas.sfContext = canvas.getContext('2d', {alpha: false});
    // A view of the program's own pixels, no copy.
    var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.sfContext.putImageData(new ImageData(data, width, height), left, top);
  },
  sf_status: function(text) { document.getElementById('status').textContent = UTF8ToString(text); },
  sf_title: function(text) { document.title = UTF8ToString(text); },
  sf_alert: function(title, message, button) {
    var dialog = document.getElementById('error');
    document.getElementById('error-title').textContent = UTF8ToString(title);
    document.getElementById('error-message').textContent = UTF8ToString(message);
    var ok = document.getElementById('error-ok');
    ok.textContent = UTF8ToString(button);
    // Set only now: an autofocus in the page from its start is a candidate for the page's own
    // autofocus, which the focused spin edit blocks (with a message in the console).
    ok.autofocus = true;
    if (!dialog.sfListening) {
      dialog.sfListening = true;
      dialog.addEventListener('close', function() { _sf_error_closed(); });
    }
    dialog.showModal();
  },
  sf_languages: function(buffer, size) {
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || ''];
    var text = list.join(',');
    stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text);
  },
  sf_language__deps: ['$SF'],
  sf_language: function(language, numbers) {
    document.documentElement.lang = UTF8ToString(language);
    // Grouped as the locale groups them; the digits go in as a string, so no integer is
    // rounded on its way through a double. A tag Intl does not take ("C", "x-invalid") gives
    // plain digits, as the desktop writes them in the C locale; none at all, the browser's.
    var tag = UTF8ToString(numbers);
    var locales;
    try {
      locales = tag ? Intl.getCanonicalLocales(tag) : undefined;
    } catch (e) {
      SF.numbers = null;
      return;
    }
    SF.numbers = new Intl.NumberFormat(locales, {maximumFractionDigits: 0});
  },
  sf_integer__deps: ['$SF'],
  sf_integer: function(digits, buffer, size) {
    var text = SF.numbers ? SF.numbers.format(UTF8ToString(digits)) : UTF8ToString(digits);
    stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text);
  },
  // The sound's context, made or resumed by a gesture while the sound is on (a browser starts
  // none before one), suspended while it is off; one that cannot start is told once.
  sf_sound__deps: ['$SF'],
  sf_sound: function(page, on) {
    if (!window.AudioContext) return 0;
    SF.sound = page;
    if (!SF.wake) {
      SF.wake = function() {
        var ua = navigator.userActivation;
        if (!SF.sound || (ua && !ua.isActive)) return;
        var failed = function() { if (SF.sound) _sf_sound_failed(SF.sound); };
        try {
          SF.audio = SF.audio || new AudioContext();
          SF.audio.resume().catch(failed);
        } catch (e) {
          failed();
        }
      };
      addEventListener('keydown', SF.wake);
      addEventListener('click', SF.wake);
    }
    if (SF.audio && !page) SF.audio.suspend();
    return 1;
  },
  sf_sound_play__deps: ['$SF'],
  sf_sound_play: function(samples, frames, rate) {
    var audio = SF.audio;
    if (!audio || audio.state !== 'running') return;
    var buffer = audio.createBuffer(2, frames, rate);
    for (var c = 0; c < 2; ++c) {
      var channel = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) channel[i] = HEAPF32[(samples >> 2) + 2 * i + c];
    }
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start();
  },
});
