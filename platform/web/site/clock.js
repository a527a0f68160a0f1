// The clock page: the saver on a canvas that fills the window. A click,
// Enter or Space on the clock makes it full screen (Tab and Shift+Tab
// move between the clock and the link to the settings, as on any page);
// while full screen the pointer is hidden,
// the screen is kept on, and a key, a mouse button or a movement of the
// mouse by more than 4 pixels (across and down added up) leaves full
// screen, as the saver ends on Windows. A new window size, zoom or pixel
// density starts the saver afresh.
'use strict';
(function () {
  var canvas = document.getElementById('screen');
  var link = document.getElementById('settings-link');
  var vexo = null;
  var restartPending = false;

  // The canvas has the screen's own pixels: the window's size in CSS
  // pixels times the device pixel ratio (the screen's density and the
  // zoom), while its CSS size stays the window's. The saver is told the
  // ratio, from which it knows the screen's DPI.
  function pixelRatio() {
    var ratio = window.devicePixelRatio;
    return ratio > 0 && isFinite(ratio) ? ratio : 1;
  }
  function deviceSize(ratio) {
    return {width: Math.max(1, Math.round(window.innerWidth * ratio)),
            height: Math.max(1, Math.round(window.innerHeight * ratio))};
  }
  var startedRatio = 0;

  function start() {
    var ratio = pixelRatio();
    var size = deviceSize(ratio);
    canvas.width = size.width;
    canvas.height = size.height;
    startedRatio = ratio;
    vexo._webSaverStart(canvas.width, canvas.height, ratio);
    watchRatio(ratio);
  }

  createVexo({canvas: canvas}).then(function (module) {
    vexo = module;
    start();
  });

  // Once a frame at most, and only when the window's pixels differ from
  // the canvas's.
  function restartIfChanged() {
    if (!vexo || restartPending) return;
    restartPending = true;
    requestAnimationFrame(function () {
      restartPending = false;
      var ratio = pixelRatio();
      var size = deviceSize(ratio);
      if (ratio === startedRatio && canvas.width === size.width && canvas.height === size.height) return;
      vexo._webSaverStop();
      start();
    });
  }
  window.addEventListener('resize', restartIfChanged);

  // A new ratio alone (the window moved to a screen of another density)
  // need not resize the window: a query for the ratio the saver started
  // on says when it no longer holds.
  var ratioQuery = null;
  function watchRatio(ratio) {
    if (!window.matchMedia) return;
    if (ratioQuery && ratioQuery.removeEventListener) ratioQuery.removeEventListener('change', restartIfChanged);
    ratioQuery = window.matchMedia('(resolution: ' + ratio + 'dppx)');
    if (ratioQuery.addEventListener) ratioQuery.addEventListener('change', restartIfChanged);
  }

  // Full screen, and leaving it as a saver ends: the pointer's movement
  // counts from where the first movement in full screen found it (the
  // window itself moves when it goes full screen).
  var origin = null;
  function fullScreen() { return document.fullscreenElement != null; }
  function enter() {
    var page = document.documentElement;
    if (page.requestFullscreen) page.requestFullscreen().catch(function () {});
  }
  function leave() {
    if (document.exitFullscreen) document.exitFullscreen().catch(function () {});
  }

  // While full screen and shown, the page holds a screen wake lock, so
  // that a tablet kept as a desk clock stays on; it gives the lock back
  // on leaving full screen, and asks again when it shows once more while
  // still full screen (a browser gives every lock back when a page is
  // hidden). Without the API, or where the browser refuses, the clock
  // runs on as it does.
  var wakeLock = null;  // the lock the browser gave, or null
  var asking = false;   // a request that has not been answered yet
  function wantsLock() { return fullScreen() && document.visibilityState === 'visible'; }
  function keepAwake() {
    if (asking || (wakeLock && !wakeLock.released) || !wantsLock()) return;
    if (!navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
    asking = true;
    var request;
    try {
      request = navigator.wakeLock.request('screen');
    } catch (e) {
      asking = false;
      return;
    }
    Promise.resolve(request).then(function (lock) {
      asking = false;
      wakeLock = lock || null;
      if (!wantsLock()) letSleep();  // full screen was left meanwhile
    }, function () { asking = false; });
  }
  function letSleep() {
    var lock = wakeLock;
    wakeLock = null;
    if (lock && !lock.released) Promise.resolve().then(function () { return lock.release(); }).catch(function () {});
  }

  document.addEventListener('fullscreenchange', function () {
    origin = null;
    if (fullScreen()) keepAwake();
    else letSleep();
  });
  document.addEventListener('visibilitychange', keepAwake);
  // Enter or Space on the clock (the canvas, or the page while nothing
  // else has the focus) enters full screen; other keys do what they do
  // on any page. In full screen every key leaves.
  function onTheClock(target) {
    return target === canvas || target === document.body || target === document.documentElement;
  }
  document.addEventListener('keydown', function (event) {
    if (event.repeat) return;
    if (fullScreen()) {
      leave();
    } else if ((event.key === 'Enter' || event.key === ' ') && onTheClock(event.target)) {
      event.preventDefault();
      enter();
    }
  });
  // A click enters full screen only when its button went down in the
  // window: the click of a button that left full screen ends there.
  var pressedInWindow = false;
  canvas.addEventListener('click', function () { if (pressedInWindow && !fullScreen()) enter(); });
  document.addEventListener('mousedown', function (event) {
    pressedInWindow = !fullScreen();
    if (!pressedInWindow) { event.preventDefault(); leave(); }
  });

  // In a window the link to the settings shows for a while when the
  // pointer moves.
  var linkTimer = 0;
  document.addEventListener('mousemove', function (event) {
    if (fullScreen()) {
      var at = {x: event.screenX, y: event.screenY};
      if (origin === null) origin = at;
      else if (Math.abs(at.x - origin.x) + Math.abs(at.y - origin.y) > 4) leave();
      return;
    }
    link.classList.add('shown');
    clearTimeout(linkTimer);
    linkTimer = setTimeout(function () { link.classList.remove('shown'); }, 3000);
  });

  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function () {});
})();
