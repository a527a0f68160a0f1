// The settings page: the configuration dialog on the page's controls.
// The module reads and writes the controls by their ids; the page turns
// its events into the dialog's commands: the spin buttons, the shape, a
// colour picked (a click on a sample opens the picker), OK (or Enter),
// Cancel (or Escape), help (or F1) and About. OK and Cancel return to the
// clock. A number field that holds no whole number within its limits is
// marked, with the module's message beside it, when OK is pressed (OK
// then stores nothing) or a spin button needs it; as the person types,
// the marks follow the fields until all are mended.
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

  // The message beside a field, made or taken away; the field is marked
  // invalid for assistive technology, the message read out.
  var marked = 0;
  function fieldProblem(id, text) {
    var field = controls[id];
    if (!field) return;
    var row = field.closest('.field');
    var note = document.getElementById('problem-' + id);
    if (!text) {
      if (note) { note.remove(); marked--; }
      field.removeAttribute('aria-invalid');
      field.removeAttribute('aria-describedby');
      return;
    }
    if (!note) {
      note = document.createElement('div');
      note.id = 'problem-' + id;
      note.className = 'problem';
      note.setAttribute('role', 'alert');
      row.after(note);
      marked++;
    }
    note.textContent = text;
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', note.id);
  }

  createVexo({
    controls: controls,
    sampleCanvas: samples,
    fieldProblem: fieldProblem,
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
      vexo._webDialogOk();
    });
    form.addEventListener('input', function (event) {
      if (marked > 0 && event.target.type === 'text') vexo._webDialogCheck();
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
