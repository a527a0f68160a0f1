// The clock page: the saver on a canvas that fills the window. A click or
// a key makes it full screen; while full screen the pointer is hidden,
// and a key, a mouse button or a movement of the mouse by more than 4
// pixels (across and down added up) leaves full screen, as the saver
// ends on Windows. A new window size starts the saver afresh.
'use strict';
(function () {
  var canvas = document.getElementById('screen');
  var link = document.getElementById('settings-link');
  var vexo = null;
  var restartPending = false;

  function fit() {
    canvas.width = Math.max(1, window.innerWidth);
    canvas.height = Math.max(1, window.innerHeight);
  }

  function start() {
    fit();
    vexo._webSaverStart(canvas.width, canvas.height);
  }

  createVexo({canvas: canvas}).then(function (module) {
    vexo = module;
    start();
  });

  window.addEventListener('resize', function () {
    if (!vexo || restartPending) return;
    restartPending = true;
    requestAnimationFrame(function () {
      restartPending = false;
      if (canvas.width === window.innerWidth && canvas.height === window.innerHeight) return;
      vexo._webSaverStop();
      start();
    });
  });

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
  document.addEventListener('fullscreenchange', function () { origin = null; });
  document.addEventListener('keydown', function (event) {
    if (event.repeat) return;
    if (fullScreen()) leave();
    else if (event.target === document.body || event.target === document.documentElement) enter();
  });
  canvas.addEventListener('click', function () { if (!fullScreen()) enter(); });
  document.addEventListener('mousedown', function (event) {
    if (fullScreen()) { event.preventDefault(); leave(); }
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
