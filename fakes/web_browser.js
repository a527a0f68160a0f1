// The browser as the web adapters' unit tests on Node see it: a
// localStorage that can refuse, an alert that records, a clock that can
// be stopped at a chosen moment, and canvases over
// plain pixel arrays with the 2D operations the adapters use (fillRect
// with a #rrggbb colour, putImageData, getImageData, and drawImage of a
// whole opaque or transparent image at a point). Loaded before the module
// (--pre-js); the tests reach it as globalThis.vexoFake.
'use strict';
(function () {
  var fake = {alerts: [], refuseStorage: false, refuseWrites: false};

  var items = new Map();
  function guard() {
    if (fake.refuseStorage) throw new Error('SecurityError: the storage is blocked');
  }
  fake.storage = {
    get length() { guard(); return items.size; },
    key: function (i) { guard(); return i < items.size ? Array.from(items.keys())[i] : null; },
    getItem: function (name) { guard(); return items.has(String(name)) ? items.get(String(name)) : null; },
    setItem: function (name, value) {
      guard();
      if (fake.refuseWrites) throw new Error('QuotaExceededError');
      items.set(String(name), String(value));
    },
  };
  fake.items = items;
  Object.defineProperty(globalThis, 'localStorage', {get: function () { return fake.storage; }, configurable: true});
  globalThis.alert = function (text) { fake.alerts.push(String(text)); };

  function FakeImageData(data, width, height) {
    if (data.length !== width * height * 4) throw new Error('ImageData: the pixels do not fit ' + width + 'x' + height);
    this.data = data;
    this.width = width;
    this.height = height;
  }
  globalThis.ImageData = FakeImageData;

  function Context(canvas, options) {
    this.canvas = canvas;
    this.opaque = !!options && options.alpha === false;
    this.fillStyle = '#000000';
  }
  Context.prototype.fillRect = function (x, y, width, height) {
    var m = /^#([0-9a-f]{6})$/i.exec(this.fillStyle);
    if (!m) throw new Error('fillStyle not modelled: ' + this.fillStyle);
    var rgb = parseInt(m[1], 16);
    var c = this.canvas;
    for (var j = Math.max(0, y); j < Math.min(c.height, y + height); j++) {
      for (var i = Math.max(0, x); i < Math.min(c.width, x + width); i++) {
        c.setPixel(i, j, [rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255]);
      }
    }
  };
  Context.prototype.putImageData = function (image, x, y) {
    var c = this.canvas;
    for (var j = 0; j < image.height; j++) {
      for (var i = 0; i < image.width; i++) {
        var k = (j * image.width + i) * 4;
        if (c.inside(x + i, y + j)) c.setPixel(x + i, y + j, Array.prototype.slice.call(image.data, k, k + 4));
      }
    }
  };
  Context.prototype.getImageData = function (x, y, width, height) {
    var data = new Uint8ClampedArray(width * height * 4);
    for (var j = 0; j < height; j++) {
      for (var i = 0; i < width; i++) data.set(this.canvas.pixel(x + i, y + j), (j * width + i) * 4);
    }
    return new FakeImageData(data, width, height);
  };
  Context.prototype.drawImage = function (source, dx, dy) {
    if (arguments.length !== 3) throw new Error('drawImage: ' + (arguments.length - 1) + ' arguments are not modelled');
    var c = this.canvas;
    for (var j = 0; j < source.height; j++) {
      for (var i = 0; i < source.width; i++) {
        var px = source.pixel(i, j);
        if (!c.inside(dx + i, dy + j)) continue;
        if (px[3] === 255) c.setPixel(dx + i, dy + j, px);
        else if (px[3] !== 0) throw new Error('drawImage: translucent pixels are not modelled');
      }
    }
  };

  // A canvas whose pixels start transparent (opaque black for a context
  // made with alpha false) and are cleared by every change of its size.
  function FakeCanvas(width, height) {
    this.w = width === undefined ? 300 : width;
    this.h = height === undefined ? 150 : height;
    this.context = null;
    this.clear();
  }
  FakeCanvas.prototype = {
    get width() { return this.w; },
    set width(v) { this.w = v | 0; this.clear(); },
    get height() { return this.h; },
    set height(v) { this.h = v | 0; this.clear(); },
    clear: function () {
      this.pixels = new Uint8ClampedArray(this.w * this.h * 4);
      if (this.context && this.context.opaque) for (var k = 3; k < this.pixels.length; k += 4) this.pixels[k] = 255;
    },
    getContext: function (kind, options) {
      if (kind !== '2d') return null;
      if (!this.context) {
        this.context = new Context(this, options);
        if (this.context.opaque) this.clear();
      }
      return this.context;
    },
    inside: function (x, y) { return x >= 0 && y >= 0 && x < this.w && y < this.h; },
    pixel: function (x, y) {
      if (!this.inside(x, y)) return [0, 0, 0, 0];
      var k = (y * this.w + x) * 4;
      return Array.prototype.slice.call(this.pixels, k, k + 4);
    },
    setPixel: function (x, y, rgba) { this.pixels.set(rgba, (y * this.w + x) * 4); },
  };
  // The browser's calendar clock: fake.setNow(ms) makes new Date() and
  // Date.now() give that moment (milliseconds since 1970, UTC) until
  // fake.setNow(null) gives the real clock back.
  var RealDate = Date;
  fake.setNow = function (ms) {
    if (ms === null) {
      globalThis.Date = RealDate;
      return;
    }
    class FixedDate extends RealDate {
      constructor(...given) { if (given.length) super(...given); else super(ms); }
      static now() { return ms; }
    }
    globalThis.Date = FixedDate;
  };

  globalThis.OffscreenCanvas = FakeCanvas;
  fake.Canvas = FakeCanvas;
  globalThis.vexoFake = fake;
})();
