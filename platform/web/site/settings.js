// The settings page: the configuration dialog on the page's controls.
// The module reads and writes the controls by their ids; the page turns
// its events into the dialog's commands: the spin buttons, the shape, a
// colour picked (a click on a sample opens the picker), OK (or Enter),
// Cancel (or Escape), help (or F1) and About. OK and Cancel return to the
// clock.
'use strict';
(function () {
  var form = document.getElementById('dialog');
  var samples = document.getElementById('samples');
  var picker = form.querySelector('[data-control="112"]');
  var controls = {};
  form.querySelectorAll('[data-control]').forEach(function (c) { controls[c.dataset.control] = c; });

  function hex(colour) {
    var rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    return '#' + ('00000' + rgb.toString(16)).slice(-6);
  }

  createVexo({
    controls: controls,
    sampleCanvas: samples,
    dialogEnded: function () { window.location.assign('index.html'); },
  }).then(function (vexo) {
    // The screen the clock fills in full screen, in its own pixels.
    var ratio = window.devicePixelRatio > 0 && isFinite(window.devicePixelRatio) ? window.devicePixelRatio : 1;
    var width = Math.round(window.screen.width * ratio);
    var height = Math.round(window.screen.height * ratio);
    picker.value = hex(vexo._webSettingsOpen(width, height, ratio));
    vexo._webDialogPaint();

    form.addEventListener('click', function (event) {
      var b = event.target.closest('button');
      if (!b) return;
      if (b.dataset.spin) vexo._webDialogSpin(Number(b.dataset.spin), Number(b.dataset.step));
      else if (b.dataset.command && b.type !== 'submit') vexo._webDialogCommand(Number(b.dataset.command), 0);
    });
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      vexo._webDialogCommand(1, 0);
    });
    form.addEventListener('change', function (event) {
      var id = Number(event.target.dataset.control);
      if (id === 1001 || id === 1002) vexo._webDialogCommand(id, 0);
    });
    picker.addEventListener('input', function () { vexo._webDialogCommand(112, 0); });
    samples.addEventListener('click', function () { picker.click(); });
    document.addEventListener('keydown', function (event) {
      if (event.key === 'Escape') vexo._webDialogCommand(2, 0);
      else if (event.key === 'F1') { event.preventDefault(); vexo._webDialogHelp(); }
    });
    document.body.classList.add('ready');
  });
})();
