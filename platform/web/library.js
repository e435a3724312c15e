// The browser backend's page side: surfaces as positioned elements with a
// canvas each, the page's own inputs and buttons as native controls, the
// sans face measured in the page, and the wait that yields to the browser.
// Figures from the core are CSS pixels of an unzoomed window; canvases hold
// devicePixelRatio device pixels per CSS pixel, times the fit (below). The
// core decides what the mouse and the keys do: the page's focus follows the
// core's, a window takes input while the core has it enabled, and a
// control's press, check and caret are the core's.

mergeInto(LibraryManager.library, {
  $Web: {
    face: 'Arial, Helvetica, "DejaVu Sans", sans-serif',
    desk: null,
    objects: [null],   // surfaces and controls by handle
    byWindow: {},      // controls and labels by the core's window
    live: null,        // where announcements are read
    measure: null,     // a canvas context kept for measuring
    metrics: {},
    resume: null,      // ends the wait in progress
    woken: 0,
    clip: '',          // the clipboard as the program knows it
    frame: 3,          // the core's fixed frame and caption, for a framed surface
    caption: 19,
    listeners: [],
    focus: {},         // the core's focus: its surface s and native control c
    press: null,       // the surface a mouse press began on, while a button is down
    sent: {},          // the keys whose press went to the core, by code
    // The page's listeners of this run, all gone when it ends.
    listen: function(target, type, fn) {
      target.addEventListener(type, fn);
      Web.listeners.push([target, type, fn]);
    },
    add: function(o) { Web.objects.push(o); return Web.objects.length - 1; },
    // Where the desk is smaller than the windows shown, the page draws them
    // smaller, as a lower zoom would: each surface is zoomed by fit, which
    // lays its inputs out and draws their text at the smaller size, and its
    // canvas holds that many fewer device pixels per pixel of the core's.
    // The core's figures stay as they are; (viewX, viewY), in CSS pixels,
    // is where its screen's origin is on the desk.
    fit: 1,
    viewX: 0,
    viewY: 0,
    scale: function() { return (window.devicePixelRatio || 1) * Web.fit; },
    font: function(size, scale) { return (size * scale) + 'px ' + Web.face; },
    text: function(s) {   // a JS string to the core's text buffer
      stringToUTF8(s, Web.buffer, 32);
      return Web.buffer;
    },
    wake: function() {
      Web.woken = 1;
      // Right after the event's handler: a task of its own would wait
      // behind the browser's next frame.
      var r = Web.resume;
      if (r) {
        Web.resume = null;
        Promise.resolve().then(r);
      }
    },
    control: function(c, kind, text, start, end) {
      _WebControl(c.hwnd, kind, text === null ? 0 : Web.text(text), start, end);
      Web.wake();
    },
    modifiers: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    },
    surfaceOf: function(n) {
      for (; n; n = n.parentNode)
        if (n.vaskerelSurface)
          return n.vaskerelSurface;
      return null;
    },
    // A mouse event to the core, in the surface's coordinates.
    mouse: function(s, kind, e) {
      var p = Web.point(s, e), button = kind === 2 ? 0 : [1, 2, 3][e.button];
      _WebMouse(s.hwnd, kind, button, p[0], p[1], Web.modifiers(e),
                kind === 0 && e.detail > 1 && e.detail % 2 === 0 ? 1 : 0);
      Web.wake();
    },
    // The keys whose meaning is the core's, on its windows and controls:
    // Enter and Esc, the modifiers; Space on all but a field (a button's press); the arrows, Home and End (a field's caret);
    // in a box, its keyboard: Tab and the mnemonics. Typing, deleting and
    // the clipboard keys stay a field's own (its input events tell the
    // core), and Tab outside a box moves the page's focus, as in any page.
    coreKey: function(e) {
      var t = e.target, c = t && t.vaskerel, edit = c && c.edit, box = Web.focus.s && Web.focus.s.dialog;
      if (t && t !== document.body && !c && !t.vaskerelSurface)
        return false;   // the page's own buttons: a caption's close box
      if (/^(Enter|Escape|Arrow|Home|End|Shift|Control|Alt)/.test(e.key))
        return true;
      // Not as on Windows: outside a box the page's Tab moves its focus, as
      // in any page, where Windows keeps it; the core follows the new focus.
      if (e.key === 'Tab')
        return !!box;
      return e.key === ' ' ? !edit : !!box && e.key.length === 1 && (e.altKey || !edit);
    },
    // A key goes to the core's focus, wherever the page's is.
    key: function(e, down) {
      if (e.isComposing)
        return;
      if (down ? !Web.coreKey(e) : !Web.sent[e.code])
        return;
      e.preventDefault();
      if (down)
        Web.sent[e.code] = 1;
      else
        delete Web.sent[e.code];
      var s = Web.focus.s, text = down && e.key.length === 1 ? Web.text(e.key) : 0;
      // keyCode is the Windows virtual-key code of these keys.
      _WebKey(s ? s.hwnd : 0, down, e.keyCode, e.repeat ? 1 : 0, text, Web.modifiers(e));
      Web.wake();
    },
    // The page's focus where the core's is: on the focused window's native
    // control, or on the window itself; a field shows the core's caret.
    showFocus: function() {
      var f = Web.focus, el = f.c ? f.c.el : f.s ? f.s.el : null, now = document.activeElement;
      Web.focusing = 1;
      if (el && now !== el)
        el.focus({preventScroll: true});
      else if (!el && now && Web.desk.contains(now))
        now.blur();
      Web.focusing = 0;
      if (f.c && f.c.edit)
        Web.showSelection(f.c);
    },
    showSelection: function(c) {
      if (document.activeElement === c.el)
        c.el.setSelectionRange(Math.min(c.anchor, c.caret), Math.max(c.anchor, c.caret),
                               c.caret < c.anchor ? 'backward' : 'forward');
    },
    // The selection of a focused field, told to the core when the user has
    // changed it: anchor first, then the caret.
    syncSelection: function(c) {
      var el = c.el;
      if (document.activeElement !== el || el.selectionStart === null)
        return;
      var back = el.selectionDirection === 'backward';
      var anchor = back ? el.selectionEnd : el.selectionStart;
      var caret = back ? el.selectionStart : el.selectionEnd;
      if (anchor === c.anchor && caret === c.caret)
        return;
      c.anchor = anchor;
      c.caret = caret;
      Web.control(c, 7, null, anchor, caret);
    },
    setupSurface: function(s) {
      var el = s.el = document.createElement('div');
      el.className = s.framed ? 'window framed' : 'window';
      el.hidden = true;
      el.tabIndex = -1;   // the focus of a window without controls
      if (s.framed) {
        var bar = document.createElement('div');
        bar.className = 'caption';
        s.icon = document.createElement('canvas');
        s.icon.width = s.icon.height = 16;
        s.title = document.createElement('span');
        var close = document.createElement('button');
        close.className = 'close';
        close.setAttribute('aria-label', 'Close');
        close.textContent = '\u00d7';
        close.onclick = function() { _WebClose(s.hwnd); Web.wake(); };
        bar.append(s.icon, s.title, close);
        s.bar = bar;
      }
      s.client = document.createElement('div');
      s.client.className = 'client';
      s.canvas = document.createElement('canvas');
      s.client.append(s.canvas);
      el.append(s.client);
      // The caption comes after the client area in reading and Tab order,
      // as a window's title bar is no stop of its keyboard; it is shown
      // above it all the same.
      if (s.bar)
        el.append(s.bar);
      el.vaskerelSurface = s;
      Web.touch(el);
      Web.desk.append(el);
    },
    // The canvas's backing store at the page's current scale; what it held
    // is painted again by the core.
    sizeCanvas: function(s) {
      var k = Web.scale(), c = s.canvas;
      c.style.width = s.w + 'px';
      c.style.height = s.h + 'px';
      c.width = Math.round(s.w * k);
      c.height = Math.round(s.h * k);
      s.k = k;
      s.ctx = c.getContext('2d');
      s.ctx.save();
      s.clipped = 0;
      Web.drawIcon(s);
    },
    drawIcon: function(s) {
      var i = s.icon;
      if (i && s.iconImage) {
        i.width = i.height = Math.round(16 * Web.scale());
        i.getContext('2d').drawImage(s.iconImage, 0, 0, i.width, i.height);
      }
    },
    // The scale at which the shown windows, frames included, fit the desk:
    // 1 where they fit, as on a desktop, else the largest that fits. The
    // view stays while they are inside it; where it must change, the
    // windows keep the place the core gave them if that is inside the desk
    // at 1, and are centred otherwise. Every surface then goes to its place,
    // and a canvas whose scale changed is painted again.
    refit: function() {
      var W = Web.desk.clientWidth, H = Web.desk.clientHeight, all = [], box = [1e9, 1e9, -1e9, -1e9];
      Web.objects.forEach(function(s) {
        if (s && s.canvas) {
          all.push(s);
          if (!s.el.hidden) {
            var f = s.framed ? Web.frame : 0, c = s.framed ? Web.caption : 0;
            box = [Math.min(box[0], s.x - f), Math.min(box[1], s.y - f - c),
                   Math.max(box[2], s.x + s.w + f), Math.max(box[3], s.y + s.h + f)];
          }
        }
      });
      var l = box[0], t = box[1], w = box[2] - l, h = box[3] - t;
      if (w > 0) {
        var k = Math.min(1, W / w, H / h), x = Web.viewX, y = Web.viewY;
        var out = function(x, y) {
          return l * k + x < -0.5 || t * k + y < -0.5 || (l + w) * k + x > W + 0.5 || (t + h) * k + y > H + 0.5;
        };
        if (k !== Web.fit || out(x, y)) {
          x = y = 0;
          if (out(0, 0)) {
            x = (W - w * k) / 2 - l * k;
            y = (H - h * k) / 2 - t * k;
          }
        }
        Web.fit = k;
        Web.viewX = x;
        Web.viewY = y;
      }
      all.forEach(function(s) {
        var st = s.el.style, f = s.framed ? Web.frame : 0, c = s.framed ? Web.caption : 0;
        st.zoom = Web.fit === 1 ? '' : Web.fit;
        st.left = (s.x - f + Web.viewX / Web.fit) + 'px';
        st.top = (s.y - f - c + Web.viewY / Web.fit) + 'px';
        if (s.k !== Web.scale()) {
          Web.sizeCanvas(s);
          _WebExpose(s.hwnd);
          Web.wake();
        }
      });
    },
    // A mouse event's point in the canvas, in the core's pixels, whatever
    // the zoom and the fit.
    point: function(s, e) {
      var r = s.canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * s.w / r.width),
              Math.floor((e.clientY - r.top) * s.h / r.height)];
    },
    // A finger's long press opens no menu over the window, but in a field,
    // where copy and paste stay (and a right click likewise).
    touch: function(el) {
      el.addEventListener('contextmenu', function(e) {
        var c = e.target.vaskerel;
        if (!c || !c.edit)
          e.preventDefault();
      });
    },
    dev: function(s, v) { return Math.round(v * s.k); },
    // An element over a surface's client area, at the core's rectangle.
    place: function(el, l, t, r, b) {
      var st = el.style;
      st.left = l + 'px';
      st.top = t + 'px';
      st.width = (r - l) + 'px';
      st.height = (b - t) + 'px';
    },
    fontMetrics: function(size) {
      var m = Web.metrics[size];
      if (m)
        return m;
      var ctx = Web.measure;
      if (!ctx)
        ctx = Web.measure = document.createElement('canvas').getContext('2d');
      ctx.font = Web.font(size, 1);
      var x = ctx.measureText('x');
      var ascent = Math.ceil(x.fontBoundingBoxAscent), descent = Math.ceil(x.fontBoundingBoxDescent);
      var widest = 0;
      for (var c = 32; c < 127; c++)
        widest = Math.max(widest, ctx.measureText(String.fromCharCode(c)).width);
      m = Web.metrics[size] = {ascent: ascent, descent: descent, height: ascent + descent,
                               average: Math.round(x.width), widest: Math.ceil(widest)};
      return m;
    },
    // The core's RGBA pixels as a canvas to draw from.
    picture: function(rgba, w, h) {
      var p = document.createElement('canvas');
      p.width = w;
      p.height = h;
      p.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h), 0, 0);
      return p;
    },
    colour: function(c) {
      return 'rgb(' + (c & 255) + ',' + ((c >> 8) & 255) + ',' + ((c >> 16) & 255) + ')';
    }
  },

  WebStart__deps: ['$Web'],
  WebStart: function(buffer) {
    Web.buffer = buffer;
    Web.desk = document.getElementById('desk');
    Web.desk.textContent = '';
    Web.objects = [null];
    Web.byWindow = {};
    Web.live = document.createElement('div');
    Web.live.className = 'live';
    Web.live.setAttribute('aria-live', 'polite');
    Web.live.setAttribute('aria-atomic', 'true');
    Web.desk.append(Web.live);
    Web.fit = 1;
    Web.focus = {};
    Web.press = null;
    Web.sent = {};
    Web.watched = 0;
    // A change of zoom or screen changes the scale, and a turn of the phone
    // the desk's size: the windows are fitted again, every canvas sharp.
    var watch;
    var rescale = function() {
      Web.refit();
      watch();
    };
    // A zoom resizes the page; a move to another screen only changes the
    // query that holds for one ratio.
    watch = function() {
      var k = window.devicePixelRatio || 1;
      if (Web.watched !== k) {
        Web.watched = k;
        Web.listen(matchMedia('(resolution: ' + k + 'dppx)'), 'change', rescale);
      }
    };
    Web.listen(window, 'resize', rescale);
    watch();
    // The mouse: on a window's client area, its controls included, a press
    // is the core's, which decides the focus, the caret and what the press
    // does; it is followed wherever it goes until the buttons are up, as
    // the capture follows it. A press on the desk leaves the focus where
    // it is, and a disabled window (inert) lets presses through to the desk.
    Web.listen(document, 'mousedown', function(e) {
      if (!Web.desk.contains(e.target))
        return;
      if (e.button === 0)
        e.preventDefault();
      var s = Web.surfaceOf(e.target);
      if (s && s.client.contains(e.target) && e.button < 3) {
        Web.press = s;
        Web.mouse(s, 0, e);
      }
    });
    Web.listen(document, 'mousemove', function(e) {
      var s = Web.press || Web.surfaceOf(e.target);
      if (s && (s === Web.press || s.client.contains(e.target)))
        Web.mouse(s, 2, e);
    });
    Web.listen(document, 'mouseup', function(e) {
      var s = Web.press || Web.surfaceOf(e.target);
      if (!e.buttons)
        Web.press = null;
      if (s && e.button < 3 && (s === Web.press || s.client.contains(e.target) || !e.buttons))
        Web.mouse(s, 1, e);
    });
    Web.listen(document, 'keydown', function(e) { Web.key(e, 1); });
    Web.listen(document, 'keyup', function(e) { Web.key(e, 0); });
    Web.listen(document, 'selectionchange', function() {
      var c = document.activeElement && document.activeElement.vaskerel;
      if (c && c.edit && Web.objects.indexOf(c) > 0)
        Web.syncSelection(c);
    });
  },

  WebScreenWidth: function() { return Web.desk.clientWidth; },
  WebScreenHeight: function() { return Web.desk.clientHeight; },
  WebTime: function() { return performance.now() >>> 0; },

  WebCreateSurface__deps: ['$Web'],
  WebCreateSurface: function(hwnd, framed, dialog) {
    var s = {hwnd: hwnd, framed: framed, dialog: dialog, x: 0, y: 0, w: 1, h: 1};
    Web.setupSurface(s);
    Web.sizeCanvas(s);
    return Web.add(s);
  },
  WebDestroySurface: function(h) {
    var s = Web.objects[h];
    if (Web.press === s)
      Web.press = null;
    s.el.remove();
    Web.objects[h] = null;
    Web.refit();
  },
  WebPlaceSurface: function(h, x, y, w, hh) {
    var s = Web.objects[h];
    s.x = x;
    s.y = y;
    if (s.w !== w || s.h !== hh) {
      s.w = w;
      s.h = hh;
      Web.sizeCanvas(s);
    }
    Web.refit();
  },
  WebShowSurface: function(h, show) {
    var s = Web.objects[h];
    s.el.hidden = !show;
    Web.refit();
    if (show && Web.focus.s === s)
      Web.showFocus();
  },
  // A disabled window takes no input, its controls included: the owner of
  // an open box.
  WebEnableSurface: function(h, enabled) {
    Web.objects[h].el.inert = !enabled;
  },
  WebFocus__deps: ['$Web'],
  WebFocus: function(hs, hc) {
    Web.focus = {s: Web.objects[hs] || null, c: Web.objects[hc] || null};
    Web.showFocus();
  },
  WebSetTitle: function(h, text) {
    var s = Web.objects[h];
    if (s.title)
      s.title.textContent = UTF8ToString(text);
  },
  WebSetIcon: function(h, rgba, w, hh) {
    var s = Web.objects[h];
    if (!s.icon)
      return;
    s.iconImage = Web.picture(rgba, w, hh);
    Web.drawIcon(s);
  },

  WebSetClip: function(h, rects, count) {
    var s = Web.objects[h], ctx = s.ctx;
    ctx.restore();
    ctx.save();
    if (count < 0)
      return;
    ctx.beginPath();
    for (var i = 0; i < count; i++) {
      var p = (rects >> 2) + i * 4;
      var l = Web.dev(s, HEAP32[p]), t = Web.dev(s, HEAP32[p + 1]);
      ctx.rect(l, t, Web.dev(s, HEAP32[p + 2]) - l, Web.dev(s, HEAP32[p + 3]) - t);
    }
    ctx.clip();
  },
  WebFill: function(h, l, t, r, b, colour) {
    var s = Web.objects[h], ctx = s.ctx;
    ctx.fillStyle = Web.colour(colour);
    l = Web.dev(s, l);
    t = Web.dev(s, t);
    ctx.fillRect(l, t, Web.dev(s, r) - l, Web.dev(s, b) - t);
  },
  WebText: function(h, x, y, text, length, size, colour) {
    var s = Web.objects[h], ctx = s.ctx, m = Web.fontMetrics(size);
    ctx.font = Web.font(size, s.k);
    ctx.fillStyle = Web.colour(colour);
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(UTF8ToString(text, length), Web.dev(s, x), Web.dev(s, y + m.ascent));
  },
  WebImage: function(h, l, t, r, b, rgba, w, hh) {
    var s = Web.objects[h];
    l = Web.dev(s, l);
    t = Web.dev(s, t);
    s.ctx.drawImage(Web.picture(rgba, w, hh), l, t, Web.dev(s, r) - l, Web.dev(s, b) - t);
  },
  // Unclipped: the clip is set again before the next drawing.
  WebCopyArea: function(h, l, t, r, b, x, y) {
    var s = Web.objects[h], ctx = s.ctx;
    ctx.restore();
    ctx.save();
    l = Web.dev(s, l);
    t = Web.dev(s, t);
    var w = Web.dev(s, r) - l, hh = Web.dev(s, b) - t;
    if (w > 0 && hh > 0)
      ctx.drawImage(ctx.canvas, l, t, w, hh, Web.dev(s, x), Web.dev(s, y), w, hh);
  },
  WebPixel: function(h, x, y) {
    var s = Web.objects[h], d = s.ctx.getImageData(Web.dev(s, x), Web.dev(s, y), 1, 1).data;
    return d[0] | (d[1] << 8) | (d[2] << 16);
  },

  WebMeasureFont__deps: ['$Web'],
  WebMeasureFont: function(size, out) {
    var m = Web.fontMetrics(size), p = out >> 2;
    HEAP32[p] = m.height;
    HEAP32[p + 1] = m.ascent;
    HEAP32[p + 2] = m.descent;
    HEAP32[p + 3] = m.average;
    HEAP32[p + 4] = m.widest;
  },
  WebTextWidth: function(size, text, length) {
    Web.fontMetrics(size);
    var ctx = Web.measure;
    ctx.font = Web.font(size, 1);
    return Math.round(ctx.measureText(UTF8ToString(text, length)).width);
  },

  WebCopy: function(text, length) {
    Web.clip = UTF8ToString(text, length);
    if (navigator.clipboard)
      navigator.clipboard.writeText(Web.clip).catch(function() {});
  },
  WebPaste: function(out, size) {
    stringToUTF8(Web.clip, out, size);
    var end = HEAPU8.indexOf(0, out);
    return end - out;
  },

  WebWake__deps: ['$Web'],
  WebWake: function() { Web.wake(); },
  // Never waits: its calls mark, for Asyncify, the ways to a window
  // procedure that may run a modal loop (BackendMayWait).
  WebMayWait: function() {},
  WebWait__deps: ['$Web'],
  WebWait: function(timeout) {
    if (Web.woken) {
      Web.woken = 0;
      return;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var r = function() {
        clearTimeout(timer);
        Web.resume = null;
        Web.woken = 0;
        wakeUp();
      };
      Web.resume = r;
      if (timeout >= 0)
        timer = setTimeout(function() { if (Web.resume === r) r(); }, timeout);
    });
  },

  // Native controls: buttons, checkboxes and text fields of the page, named
  // for screen readers by the core (WebAccess).
  WebCreateControl__deps: ['$Web'],
  WebCreateControl: function(surface, hwnd, kind, flags, id) {
    var s = Web.objects[surface];
    var c = {hwnd: hwnd, surface: s, edit: kind === 3, anchor: 0, caret: 0, text: ''};
    var el;
    if (kind === 3) {
      el = document.createElement('input');
      el.type = 'text';
      el.spellcheck = false;
      el.autocomplete = 'off';
      // A read-only field is an input that the core refuses every change
      // of, as the page's own read-only input would take no caret keys.
      if (flags & 1)
        el.setAttribute('aria-readonly', 'true');
      if (flags & 4)
        el.inputMode = 'numeric';
      el.className = 'edit' + (flags & 2 ? ' border' : '') + (flags & 1 ? ' readonly' : '');
    } else if (kind === 2) {
      el = document.createElement('input');
      el.type = 'checkbox';
      el.className = 'check';
    } else {
      el = document.createElement('button');
      el.className = kind === 1 ? 'button default' : 'button';
    }
    el.hidden = true;
    el.vaskerel = c;
    c.el = el;
    // A focus the core did not give: the page's Tab, an assistive
    // technology.
    el.addEventListener('focus', function() {
      if (!Web.focusing)
        Web.control(c, 1, null, 0, 0);
    });
    if (!c.edit) {
      // What a click does is the core's: the mouse's press and release went
      // to it already, and a click of other origin (an assistive
      // technology's) is BM_CLICK. A checkbox's mark is the core's.
      el.addEventListener('click', function(e) {
        e.preventDefault();
        if (!e.detail)
          Web.control(c, 0, null, 0, 0);
        setTimeout(function() { el.checked = !!c.checked; });
      });
    } else {
      el.addEventListener('beforeinput', function(e) {
        e.preventDefault();
        Web.syncSelection(c);
        var t = e.inputType;
        if (t === 'insertText' && e.data) {
          // In pieces the core's event takes whole.
          var chars = Array.from(e.data);
          for (var i = 0; i < chars.length; i += 7)
            Web.control(c, 2, chars.slice(i, i + 7).join(''), 0, 0);
        } else if (t === 'insertFromPaste' || t === 'insertFromDrop') {
          Web.clip = e.data || (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
          Web.control(c, 3, null, 0, 0);
        } else if (/^delete.*Backward$/.test(t))
          Web.control(c, 5, null, 0, 0);
        else if (t.indexOf('delete') === 0 && t !== 'deleteByCut' && t !== 'deleteByDrag')
          Web.control(c, 6, null, 0, 0);
      });
      // The clipboard's own text, line breaks and all: the core keeps what
      // a single-line field keeps.
      el.addEventListener('paste', function(e) {
        e.preventDefault();
        Web.syncSelection(c);
        Web.clip = e.clipboardData.getData('text/plain');
        Web.control(c, 3, null, 0, 0);
      });
      el.addEventListener('cut', function(e) {
        e.preventDefault();
        Web.syncSelection(c);
        e.clipboardData.setData('text/plain', el.value.substring(el.selectionStart, el.selectionEnd));
        Web.control(c, 4, null, 0, 0);
      });
      // What got past beforeinput (a composition) is undone: the field
      // shows the core's text only.
      el.addEventListener('input', function() {
        if (el.value !== c.text) {
          el.value = c.text;
          el.setSelectionRange(Math.min(c.anchor, c.caret), Math.max(c.anchor, c.caret));
        }
      });
      el.addEventListener('select', function() { Web.syncSelection(c); });
    }
    s.client.append(el);
    Web.byWindow[hwnd] = c;
    return Web.add(c);
  },
  WebDestroyControl: function(h) {
    var c = Web.objects[h];
    if (Web.focus.c === c)
      Web.focus.c = null;
    c.el.remove();
    if (Web.byWindow[c.hwnd] === c)
      delete Web.byWindow[c.hwnd];
    Web.objects[h] = null;
  },

  // Accessibility: what the core says of a window. A control takes its
  // name; a label, which the canvas shows, becomes text laid over it,
  // invisible but read.
  WebAccess__deps: ['$Web'],
  WebAccess: function(hwnd, surface, role, name, text, l, t, r, b) {
    var c = Web.byWindow[hwnd], s = Web.objects[surface];
    name = UTF8ToString(name);
    if (c && !c.isLabel) {
      if (name && name !== c.el.textContent)
        c.el.setAttribute('aria-label', name);
      else
        c.el.removeAttribute('aria-label');
      return;
    }
    if (role !== 6 || !s)
      return;
    if (!c) {
      c = Web.byWindow[hwnd] = {hwnd: hwnd, surface: s, isLabel: 1};
      c.el = document.createElement('div');
      c.el.className = 'label';
      s.client.append(c.el);
    }
    c.el.textContent = UTF8ToString(text);
    Web.place(c.el, l, t, r, b);
  },
  WebAccessGone: function(hwnd) {
    var c = Web.byWindow[hwnd];
    if (c && c.isLabel) {
      c.el.remove();
      delete Web.byWindow[hwnd];
    }
  },
  // A box is a dialog, named by its title and described by its texts.
  WebAccessBox: function(h, name, description) {
    var s = Web.objects[h];
    if (s) {
      s.el.setAttribute('role', 'dialog');
      s.el.setAttribute('aria-modal', 'true');
      s.el.setAttribute('aria-label', UTF8ToString(name));
      s.el.setAttribute('aria-description', UTF8ToString(description));
    }
  },
  // The elements of a window's children in the core's reading order, which
  // is also the page's Tab order; an element already in place stays, so
  // that the focus is not lost.
  WebAccessOrder: function(parent, children, count) {
    var after = null;
    for (var i = 0; i < count; i++) {
      var c = Web.byWindow[HEAP32[(children >> 2) + i]];
      if (!c || !c.el || !c.el.parentNode)
        continue;
      var at = after ? after.nextSibling : c.surface.canvas.nextSibling;
      if (at !== c.el)
        c.el.parentNode.insertBefore(c.el, at);
      after = c.el;
    }
  },
  // One polite announcement of what changed, read once.
  WebAnnounce: function(text) {
    Web.live.textContent = UTF8ToString(text);
  },
  WebPlaceControl: function(h, l, t, r, b, shown, enabled, size) {
    var el = Web.objects[h].el;
    Web.place(el, l, t, r, b);
    el.style.font = Web.font(size, 1);
    el.hidden = !shown;
    el.disabled = !enabled;
    if (Web.focus.c === Web.objects[h])
      Web.showFocus();
  },
  WebSetControlText: function(h, text) {
    var c = Web.objects[h], t = UTF8ToString(text);
    if (c.edit) {
      c.text = t;
      if (c.el.value !== t)
        c.el.value = t;
    } else
      c.el.textContent = t;
  },
  WebSetControlCheck: function(h, checked) {
    var c = Web.objects[h];
    c.checked = checked;
    c.el.checked = !!checked;
  },
  WebSetControlPushed: function(h, pushed) {
    Web.objects[h].el.classList.toggle('pushed', !!pushed);
  },
  WebSetControlDefault: function(h, isDefault) {
    Web.objects[h].el.classList.toggle('default', !!isDefault);
  },
  WebSetControlColour: function(h, colour) {
    Web.objects[h].el.style.backgroundColor = Web.colour(colour);
  },
  WebSetControlSelection: function(h, anchor, caret) {
    var c = Web.objects[h];
    c.anchor = anchor;
    c.caret = caret;
    Web.showSelection(c);
  },

  WebEnded__deps: ['$Web'],
  WebEnded: function(code) {
    Web.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
    Web.listeners = [];
    if (Module.onEnded)
      Module.onEnded(code);
  }
});
