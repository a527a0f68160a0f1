// The web build's pages in headless Chromium, driven through its DevTools
// protocol by puppeteer-core. The site is served from its build folder by
// a small static server on the loopback; screenshots are read back with
// the end-to-end tests' decoder (clockshot), built for this machine.
//
//   node pages_test.js CASE --site DIR --clockshot PATH --modules DIR
//
// CASE is one of:
//   clock     the page shows the current local time and the group moves;
//             it goes on offline once loaded; the clock page writes no
//             setting
//   screen    full screen on a click and on Enter or Space on the clock,
//             the pointer hidden there, left on a key, a button and a
//             movement of more than 4 pixels but not on one of 4; in the
//             window Tab and Shift+Tab move between the clock and the
//             link to the settings, which Enter follows
//   settings  the settings page shows the stored settings, marks a typo
//             at its field and stores nothing until it is mended, saves
//             them on OK (they show on the clock page at their size,
//             colour and shape) and forgets them on Cancel
//   storage   stored values of the wrong type or out of range give the
//             defaults or the limits, never a blank page
//   overlap   ellipses that overlap (the gap above the fifth block -30, at
//             an hour whose units digit is 9) show as the time drawn
//             afresh, pixel for pixel, also once the group has moved
//   resize    a new window size starts the clock afresh, on the screen,
//             and every start shows the time at once
//   app       the browser finds the manifest without errors and can
//             install the page; every icon is the saver's, enlarged pixel
//             for pixel (the maskable one on black, in its safe zone);
//             offline the service worker answers for manifest and icons
//   wakelock  while full screen the page holds a screen wake lock, gives
//             it back on leaving, takes it anew when shown again while
//             still full screen; refused or missing, the clock runs on
//   scaled    on screens of 1, 1.5 and 2 device pixels a CSS pixel the
//             canvas has the device pixels, a new screen starts the saver
//             afresh, and the screenshot shows the blocks and gaps at the
//             defaults' size on the glass; the settings page's limits are
//             those of the screen in CSS pixels
//
// Chromium is the one on PATH; it runs with --no-sandbox only as root.
// Every wait is bounded; the browser and the server end with the test.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');

function fail(message) {
  console.error('FAIL: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

const args = process.argv.slice(2);
const testCase = args[0];
function option(name) {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) {
    console.error('usage: node pages_test.js CASE --site DIR --clockshot PATH --modules DIR');
    process.exit(2);
  }
  return path.resolve(args[i + 1]);
}
const site = option('--site');
const clockshot = option('--clockshot');
const modules = option('--modules');

let puppeteer;
try {
  puppeteer = require(path.join(modules, 'puppeteer-core'));
} catch (e) {
  console.error('puppeteer-core is not installed in ' + modules + ': scripts/test.sh installs it (npm ci)');
  process.exit(1);
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir || '.', name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not here
    }
  }
  return null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// until(seconds, what, step): runs step every 200 ms until it gives a
// value other than undefined, for at most seconds; fails with the last
// reason (a step may return {reason}) otherwise.
async function until(seconds, what, step) {
  const deadline = Date.now() + seconds * 1000;
  let reason = 'not yet';
  for (;;) {
    const result = await step();
    if (result !== undefined && !(result && result.reason)) return result;
    if (result && result.reason) reason = result.reason;
    if (Date.now() >= deadline) fail(what + ': ' + reason);
    await sleep(200);
  }
}

// The site, served as any static file server would.
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
function serve() {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A time zone (Etc/GMT...) in which the local hour is 19 now, so that the
// hours tens digit is not 0 (the decoder finds the group's left edge from
// it); its offset from UTC in hours.
function eveningZone() {
  let offset = (((19 - new Date().getUTCHours()) % 24) + 24) % 24;
  if (offset > 14) offset -= 24;
  const zone = offset === 0 ? 'Etc/GMT' : 'Etc/GMT' + (offset > 0 ? '-' : '+') + Math.abs(offset);
  return {zone, offset};
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo32-web-'));

// The time of day, in seconds, of the zone's clock at the given moment.
function secondOfDay(ms, offset) {
  return Math.floor((ms / 1000 + offset * 3600) % 86400 + 86400) % 86400;
}
function secondsOf(text) {
  const [h, m, s] = text.split(':').map(Number);
  return h * 3600 + m * 60 + s;
}

// decode(page, options): one screenshot read back: {time, left, bottom} or
// {reason}; the time must be the second the shot was taken in, or the one
// before, which the page may still show for a few milliseconds.
async function decode(page, zone, options) {
  const png = path.join(work, 'shot.png');
  const ppm = path.join(work, 'shot.ppm');
  const before = Date.now();
  await page.screenshot({path: png, type: 'png'});
  const after = Date.now();
  execFileSync('/usr/bin/convert', [png, '-depth', '8', ppm]);
  let out;
  try {
    out = execFileSync(clockshot, [...options, ppm], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']}).trim();
  } catch (e) {
    return {reason: 'no clean clock: ' + String(e.stderr).trim()};
  }
  const m = /^(\d\d:\d\d:\d\d) (-?\d+),(-?\d+)$/.exec(out);
  if (!m) return {reason: 'the decoder said ' + out};
  const shown = secondsOf(m[1]);
  const from = secondOfDay(before, zone.offset);
  const to = secondOfDay(after, zone.offset);
  const late = (from - shown + 86400) % 86400;
  const span = (to - from + 86400) % 86400;
  if (late > 1 && (shown - from + 86400) % 86400 > span) return {reason: 'shows ' + m[1] + ', the time was ' + fmt(from) + ' ... ' + fmt(to)};
  return {time: m[1], left: Number(m[2]), bottom: Number(m[3])};
}
function fmt(s) {
  const two = (n) => String(n).padStart(2, '0');
  return two(Math.floor(s / 3600)) + ':' + two(Math.floor(s / 60) % 60) + ':' + two(s % 60);
}

// The clock read back from the page within seconds.
function clock(page, zone, options, seconds = 15) {
  return until(seconds, 'the clock page shows the local time', () => decode(page, zone, options));
}

// The clock once the group stands elsewhere than in from.
function moved(page, zone, options, from) {
  return until(20, 'the group moves', async () => {
    const now = await decode(page, zone, options);
    if (now.reason) return now;
    if (now.left === from.left && now.bottom === from.bottom) return {reason: 'it stood at ' + now.left + ',' + now.bottom};
    return now;
  });
}

const defaults = ['--settings=default'];

// A new tab on one of the site's pages (index.html, the clock, unless
// named), in the zone's time; prepare(page), if given, runs before the
// page loads. The page's errors (uncaught ones, promises refused with no
// one to hear it) are kept in page.errors.
async function openPage(browser, base, zone, name = 'index.html', viewport = {width: 1024, height: 768}, prepare) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => { console.error('page error: ' + e.message); page.errors.push(e.message); });
  page.on('dialog', (d) => { console.error('page alert: ' + d.message()); d.dismiss(); });
  await page.emulateTimezone(zone.zone);
  await page.setViewport(viewport);
  if (prepare) await prepare(page);
  await page.goto(base + name);
  return page;
}

// The pixels of an image of the site as the page decodes it:
// {width, height, rgba (a Buffer, row by row)} or {status} when it cannot
// be fetched.
async function imageOf(page, url) {
  const image = await page.evaluate(async (url) => {
    const response = await fetch(url);
    if (!response.ok) return {status: response.status};
    const bitmap = await createImageBitmap(await response.blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {width: bitmap.width, height: bitmap.height, rgba: btoa(text)};
  }, url);
  if (image.rgba !== undefined) image.rgba = Buffer.from(image.rgba, 'base64');
  return image;
}

// The stand-ins for the screen wake lock, put in place before the page's
// scripts run (evaluateOnNewDocument); window.wakeRecord counts the
// requests and keeps the locks given. 'browser' watches the browser's
// own API; 'none' takes it away; 'refuse' refuses every request; the
// stand-in of 'stand-in' and 'late' acts as a browser does, and gives
// every lock back when the page is hidden: wakeRecord.setHidden(true)
// hides the page and false shows it, while it stays full screen, as a
// tablet's screen going off and on does; 'late' answers a request only
// at wakeRecord.answerAll().
function wakeLockStandIn(mode) {
  const record = {requests: 0, locks: [], answers: []};
  window.wakeRecord = record;
  if (mode === 'browser') {
    const request = WakeLock.prototype.request;
    WakeLock.prototype.request = function (type) {
      record.requests++;
      const answer = request.call(this, type);
      answer.then((lock) => record.locks.push(lock), () => {});
      return answer;
    };
    return;
  }
  if (mode === 'none') {
    delete Navigator.prototype.wakeLock;
    return;
  }
  let hidden = false;
  Object.defineProperty(Document.prototype, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
  Object.defineProperty(Document.prototype, 'hidden', {configurable: true, get: () => hidden});
  function Lock() { this.type = 'screen'; this.released = false; }
  Lock.prototype.release = function () { this.released = true; return Promise.resolve(); };
  record.setHidden = (now) => {
    hidden = now;
    if (hidden) record.locks.forEach((lock) => { lock.released = true; });
    document.dispatchEvent(new Event('visibilitychange'));
  };
  record.answerAll = () => record.answers.splice(0).forEach((answer) => answer());
  const api = {
    request(type) {
      record.requests++;
      if (mode === 'refuse' || hidden || type !== 'screen') {
        return Promise.reject(new DOMException('The wake lock is not allowed', 'NotAllowedError'));
      }
      return new Promise((resolve) => {
        const answer = () => { const lock = new Lock(); record.locks.push(lock); resolve(lock); };
        if (mode === 'late') record.answers.push(answer);
        else answer();
      });
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: () => api});
}

// Watches the module's entry point of the clock page: window.saverStarts
// lists the arguments of every start (device width, height, pixel ratio),
// window.litAtStart the canvas's pixels other than black as the start
// returns, before any tick of its timer.
function watchSaverStarts() {
  window.saverStarts = [];
  window.litAtStart = [];
  const lit = () => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let k = 0; k < data.length; k += 4) if (data[k] | data[k + 1] | data[k + 2]) n++;
    return n;
  };
  let factory;
  Object.defineProperty(window, 'createVexo', {
    configurable: true,
    set: (f) => { factory = f; },
    get: () => factory && function (options) {
      return factory(options).then((module) => {
        // The module puts its export in place of the entry at the first
        // call: the watch stays in front of whatever the entry holds.
        let start = module._webSaverStart;
        Object.defineProperty(module, '_webSaverStart', {
          configurable: true,
          set: (f) => { start = f; },
          get: () => function (...args) {
            window.saverStarts.push(args);
            const result = start.apply(this, args);
            window.litAtStart.push(lit());
            return result;
          },
        });
        return module;
      });
    },
  });
}

// Every start of the saver (watchSaverStarts) drew the clock before it
// returned: the hour is 19, so there are blocks whatever the second.
async function showsAtEveryStart(page) {
  const lit = await page.evaluate(() => litAtStart);
  if (lit.length < 2 || lit.some((n) => n === 0)) fail('the canvas was black as the saver started: ' + lit.join(', '));
  console.log('at each of ' + lit.length + ' starts the clock showed at once (' + lit.join(', ') + ' pixels)');
}

const cases = {
  async clock(browser, base, zone, server) {
    const page = await openPage(browser, base, zone);
    const first = await clock(page, zone, defaults);
    console.log('shows ' + first.time + ' at ' + first.left + ',' + first.bottom);
    const next = await moved(page, zone, defaults, first);
    console.log('moved to ' + next.left + ',' + next.bottom);
    if ((await page.evaluate(() => localStorage.length)) !== 0) fail('the clock page wrote settings');

    // Offline once loaded: the service worker answers.
    await until(15, 'the service worker takes the page', async () =>
      (await page.evaluate(() => navigator.serviceWorker.controller !== null)) || undefined);
    // The server gone: the service worker answers from what it kept.
    await new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
    await page.reload();
    const offline = await clock(page, zone, defaults);
    console.log('offline it shows ' + offline.time);
  },

  async screen(browser, base, zone) {
    const page = await openPage(browser, base, zone);
    await clock(page, zone, defaults);
    const isFull = () => page.evaluate(() => document.fullscreenElement !== null);
    const becomes = (want, what) =>
      until(5, what, async () => ((await isFull()) === want ? true : {reason: 'full screen is ' + !want}));
    const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);

    // In the window keys do what they do on any page: Tab and Shift+Tab
    // move the focus between the clock and the link to the settings,
    // which shows while it has the focus; only Enter and Space on the
    // clock go full screen.
    const focus = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const linkShown = () => page.evaluate(() => Number(getComputedStyle(document.getElementById('settings-link')).opacity));
    const moves = [[['a'], 'BODY'], [['Tab'], 'screen'], [['Tab'], 'settings-link'], [['Shift', 'Tab'], 'screen'],
                   [['x'], 'screen'], [['Tab'], 'settings-link']];
    for (const [keys, want] of moves) {
      for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
      await page.keyboard.press(keys[keys.length - 1]);
      for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
      const what = keys.join('+') + ' in the window';
      if ((await focus()) !== want) fail(what + ' put the focus on ' + (await focus()) + ', not ' + want);
      await sleep(100);
      if (await isFull()) fail(what + ' made the clock full screen');
      if (want === 'settings-link') {
        await until(5, 'the link to the settings shows while it has the focus', async () =>
          ((await linkShown()) > 0.5 ? true : {reason: 'its opacity is ' + (await linkShown())}));
      }
    }
    for (const key of ['Enter', ' ']) {
      await page.focus('#screen');
      await page.keyboard.press(key);
      await becomes(true, (key === ' ' ? 'Space' : key) + ' on the clock makes it full screen');
      await page.keyboard.press('Tab');
      await becomes(false, 'a key, Tab too, leaves full screen');
    }

    // A window that goes full screen moves to the screen's corner, and the
    // test's pointer, placed in the page, moves with it: the pointer is
    // moved only once the window stands still.
    let placed = '';
    let still = 0;
    const settled = () => until(5, 'the full-screen window stands still', async () => {
      const now = await page.evaluate(() => [screenX, screenY, innerWidth, innerHeight].join());
      still = now === placed ? still + 1 : 0;
      placed = now;
      return still >= 3 ? true : undefined;
    });

    await page.mouse.move(500, 400);
    await page.mouse.click(500, 400);
    await becomes(true, 'a click makes the clock full screen');
    await settled();
    if ((await cursor()) !== 'none') fail('the pointer shows over the full-screen clock: ' + (await cursor()));
    // The first movement in full screen is where the pointer counts from.
    await page.mouse.move(502, 402);
    await page.mouse.move(501, 399);  // 1 + 3
    await page.mouse.move(505, 403);  // 3 + 1
    await sleep(300);
    if (!(await isFull())) fail('a movement of 4 pixels left full screen');
    await page.mouse.move(507, 402);  // 5 + 0
    await becomes(false, 'a movement of more than 4 pixels leaves full screen');
    if ((await cursor()) === 'none') fail('the pointer stays hidden in the window');

    await page.keyboard.press('Enter');
    await becomes(true, 'Enter makes the clock full screen');
    await page.keyboard.press('b');
    await becomes(false, 'a key leaves full screen');

    await page.mouse.click(300, 300);
    await becomes(true, 'a click makes the clock full screen again');
    await page.mouse.down();
    await becomes(false, 'a mouse button leaves full screen');
    await page.mouse.up();  // the click of that button does not enter full screen again
    await sleep(300);
    if (await isFull()) fail('the click that left full screen entered it again');
    await clock(page, zone, defaults);

    // The keyboard reaches the settings: from the clock Tab to the link,
    // Enter.
    await page.focus('#screen');
    await page.keyboard.press('Tab');
    if ((await focus()) !== 'settings-link') fail('Tab from the clock put the focus on ' + (await focus()));
    await Promise.all([page.waitForNavigation({timeout: 10000}), page.keyboard.press('Enter')]);
    if (!page.url().endsWith('/settings.html')) fail('Enter on the link went to ' + page.url());
  },

  async settings(browser, base, zone) {
    const page = await openPage(browser, base, zone, 'settings.html');
    await page.waitForSelector('body.ready', {timeout: 10000});
    const value = (id) => page.$eval('[data-control="' + id + '"]', (e) => e.value);
    const shown = {701: '25', 704: '20', 702: '8', 703: '30', 705: '2', 706: '15', 707: '14', 708: '-2'};
    for (const [id, want] of Object.entries(shown)) {
      if ((await value(id)) !== want) fail('field ' + id + ' shows ' + (await value(id)) + ', not the default ' + want);
    }
    if ((await value(112)) !== '#800080') fail('the colour picker starts at ' + (await value(112)));

    const type = async (id, text) => {
      await page.click('[data-control="' + id + '"]', {clickCount: 3});
      await page.keyboard.type(text);
    };
    // A typo is marked at its field, and OK (or Enter) stores nothing
    // until it is mended; the mark goes as the field is mended.
    const problem = (id) => page.evaluate((id) => {
      const note = document.getElementById('problem-' + id);
      const field = document.querySelector('[data-control="' + id + '"]');
      return [note ? note.textContent : '', field.getAttribute('aria-invalid') || '', document.activeElement === field];
    }, id);
    for (const [id, typo, how] of [[701, '4o', 'OK'], [707, '', 'Enter']]) {
      await type(id, typo);
      if (typo === '') await page.keyboard.press('Backspace');
      if (how === 'OK') await page.click('button[data-command="1"]');
      else await page.keyboard.press('Enter');
      const [note, invalid, focused] = await until(5, how + ' with ' + JSON.stringify(typo) + ' marks field ' + id, async () => {
        const p = await problem(id);
        return p[0] ? p : {reason: 'no message beside it'};
      });
      if (invalid !== 'true' || !focused) fail('field ' + id + ' is marked ' + JSON.stringify(invalid) + ', focused ' + focused);
      if (!page.url().endsWith('/settings.html')) fail(how + ' with a typo went to ' + page.url());
      if ((await page.evaluate(() => localStorage.length)) !== 0) fail(how + ' with a typo stored settings');
      console.log('field ' + id + ' with ' + JSON.stringify(typo) + ': ' + note);
      await type(id, shown[id]);
      const mended = await problem(id);
      if (mended[0] !== '' || mended[1] !== '') fail('field ' + id + ' mended is still marked: ' + mended.join(', '));
    }

    await type(701, '41');
    await page.click('[data-spin="601"][data-step="-1"]');  // takes the typed 41, then one down
    if ((await value(701)) !== '40') fail('the spin button gave ' + (await value(701)) + ', not 40');
    await type(707, '500');
    await page.click('[data-spin="607"][data-step="1"]');  // up, past the limit
    if ((await value(707)) !== '100') fail('the speed went past its limit: ' + (await value(707)));
    await type(704, '12');
    await page.click('[data-control="1002"]');
    await page.$eval('[data-control="112"]', (e) => {
      e.value = '#ff8000';
      e.dispatchEvent(new Event('input', {bubbles: true}));
    });
    // The live sample: rectangles of the new colour, corners included.
    await until(5, 'the samples show the new colour and shape', async () => {
      const corner = await page.evaluate(() => Array.from(
        document.getElementById('samples').getContext('2d').getImageData(0, 184, 1, 1).data));
      return corner.join() === '255,128,0,255' ? true : {reason: 'a sample corner is ' + corner.join()};
    });
    await page.screenshot({path: path.join(work, 'settings.png')});

    await Promise.all([page.waitForNavigation({timeout: 10000}), page.click('button[data-command="1"]')]);
    if (!page.url().endsWith('/index.html')) fail('OK went to ' + page.url());
    const saved = await page.evaluate(() => localStorage.getItem('Control Panel\\Screen Saver.Vexo\\xSize'));
    if (saved !== '40') fail('xSize was saved as ' + saved);
    const seen = await clock(page, zone, ['--geometry=40,12,8,30,2,15', '--color=0x0080ff', '--full-blocks']);
    console.log('the saved settings show: ' + seen.time + ' at ' + seen.left + ',' + seen.bottom);

    // Cancel forgets what was changed.
    await page.goto(base + 'settings.html');
    await page.waitForSelector('body.ready', {timeout: 10000});
    if ((await value(701)) !== '40') fail('the settings page shows xSize ' + (await value(701)) + ' after OK');
    await type(701, '60');
    await Promise.all([page.waitForNavigation({timeout: 10000}), page.click('button[data-command="2"]')]);
    const kept = await page.evaluate(() => localStorage.getItem('Control Panel\\Screen Saver.Vexo\\xSize'));
    if (kept !== '40') fail('Cancel stored xSize ' + kept);
  },

  async storage(browser, base, zone) {
    const user = 'Control Panel\\Screen Saver.Vexo\\';
    const rows = [
      {
        what: 'values of the wrong type take their defaults',
        items: {xSize: 'wide', ySize: '12.5', xSpace: '', xSpace2: '0x1e', ySpace: ' 2 ', ySpace5: '1e1',
                doRect: 'yes', Speed: 'fast', Gravity: 'null', Color: '#ff0000', Fine: '[object Object]',
                Tune: '99999999999'},
        decode: defaults,
      },
      {
        what: 'values out of range take their limits',
        items: {ySize: '1000', Speed: '1000', Gravity: '-99', doRect: '7', Color: '255'},
        // ySize is cut to (768 - 1) / 10 on this window; red, rectangles.
        decode: ['--geometry=25,76,8,30,2,15', '--color=0x0000ff', '--full-blocks'],
      },
    ];
    const page = await openPage(browser, base, zone);
    for (const row of rows) {
      await page.evaluate((user, items) => {
        localStorage.clear();
        for (const [name, text] of Object.entries(items)) {
          localStorage.setItem((name === 'Tune' ? 'SOFTWARE\\Omba\\Vexo32\\' : user) + name, text);
        }
      }, user, row.items);
      await page.reload();
      const seen = await clock(page, zone, row.decode);
      console.log(row.what + ': ' + seen.time + ' at ' + seen.left + ',' + seen.bottom);
      await moved(page, zone, row.decode, seen);
    }
  },

  async overlap(browser, base, zone) {
    const page = await openPage(browser, base, zone);
    await page.evaluate(() => localStorage.setItem('Control Panel\\Screen Saver.Vexo\\ySpace5', '-30'));
    await page.reload();
    const options = ['--geometry=25,20,8,30,2,-30', '--only-black', '--afresh'];
    const seen = await clock(page, zone, options);
    console.log('overlapping ellipses drawn as afresh: ' + seen.time + ' at ' + seen.left + ',' + seen.bottom);
    const next = await moved(page, zone, options, seen);
    console.log('and once moved: ' + next.time + ' at ' + next.left + ',' + next.bottom);
  },

  async app(browser, base, zone, server) {
    // Over http://localhost, which browsers trust as they trust https.
    const local = base.replace('127.0.0.1', 'localhost');
    const page = await openPage(browser, local, zone);
    // The service worker keeps the manifest and the icons from the start,
    // before anything asked for them through it.
    await until(15, 'the service worker takes the page', async () =>
      (await page.evaluate(() => navigator.serviceWorker.controller !== null)) || undefined);
    const files = ['manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
    const missing = await page.evaluate(async (urls) => {
      const out = [];
      for (const url of urls) if (!(await caches.match(url))) out.push(url);
      return out;
    }, files.map((f) => local + f));
    if (missing.length) fail('the service worker did not keep ' + missing.join(', '));
    const cdp = await page.createCDPSession();
    let manifest = null;
    for (const name of ['settings.html', 'index.html']) {
      await page.goto(local + name);
      manifest = await until(10, 'the browser reads the manifest of ' + name, async () => {
        const m = await cdp.send('Page.getAppManifest');
        return m.url ? m : {reason: 'no manifest'};
      });
      if (manifest.url !== local + 'manifest.webmanifest') fail(name + ' links the manifest ' + manifest.url);
      if (manifest.errors.length) fail('the manifest has errors: ' + JSON.stringify(manifest.errors));
      const errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
      if (errors.length) fail(name + ' cannot be installed: ' + JSON.stringify(errors));
    }
    const app = JSON.parse(manifest.data);
    if (app.name !== (await page.title())) fail('the app is named ' + app.name + ', the page ' + (await page.title()));
    console.log('installable as ' + app.name + ' (' + app.short_name + ', ' + app.display + ')');

    // The icons: the tab's icon of 32 is the saver's picture as it is
    // (the icon compiler's tests read that back); every other one is it
    // enlarged by a whole factor, each pixel a square.
    const icon = await imageOf(page, local + 'icon-32.png');
    if (icon.width !== 32 || icon.height !== 32) fail('the tab\'s icon is ' + icon.width + 'x' + icon.height);
    const at = (image, x, y) => image.rgba.readUInt32BE((y * image.width + x) * 4);
    const opaque = (pixel) => (pixel & 0xFF) === 0xFF;
    // The box of the icon's pixels that are neither clear nor black.
    const box = (image, x0 = 0, y0 = 0) => {
      let left = image.width, right = -1;
      for (let y = 0; y < image.height; y++) {
        for (let x = 0; x < image.width; x++) {
          const p = at(image, x, y);
          if (opaque(p) && p !== 0xFF) { left = Math.min(left, x); right = Math.max(right, x); }
        }
      }
      return {left, width: right - left + 1};
    };
    const kept = {};
    for (const entry of app.icons) {
      const url = new URL(entry.src, manifest.url).href;
      const image = await imageOf(page, url);
      kept[url] = image;
      const [w, h] = entry.sizes.split('x').map(Number);
      if (image.width !== w || image.height !== h) fail(entry.src + ' is ' + image.width + 'x' + image.height + ', not ' + entry.sizes);
      const purpose = entry.purpose || 'any';
      let factor;
      let offset;
      if (purpose === 'any') {
        factor = w / 32;
        offset = 0;
      } else if (purpose === 'maskable') {
        // Enlarged by a whole factor, centred, its corners inside the
        // circle of 80 % of the side that every mask keeps.
        factor = box(image).width / box(icon).width;
        offset = Math.floor((w - 32 * factor) / 2);
        if (32 * factor * Math.SQRT1_2 > 0.4 * w) fail(entry.src + ': the picture, ' + 32 * factor + ' across, leaves the safe zone');
      } else {
        fail(entry.src + ' is for ' + purpose);
      }
      if (!Number.isInteger(factor) || factor < 1) fail(entry.src + ' is the icon enlarged by ' + factor);
      for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
          const ix = Math.floor((x - offset) / factor), iy = Math.floor((y - offset) / factor);
          let want = ix >= 0 && ix < 32 && iy >= 0 && iy < 32 ? at(icon, ix, iy) : 0;
          if (purpose === 'maskable' && !opaque(want)) want = 0xFF;  // on black
          const got = at(image, x, y);
          if (got !== want && (opaque(got) || opaque(want))) {
            fail(entry.src + ' at ' + x + ',' + y + ' is ' + got.toString(16) + ', not ' + want.toString(16));
          }
        }
      }
      console.log(entry.src + ': ' + entry.sizes + ', ' + purpose + ', the icon enlarged ' + factor + ' times');
    }

    // Offline the service worker answers for the manifest and the icons.
    await new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
    const text = await page.evaluate(async (url) => (await fetch(url)).text(), manifest.url);
    if (text !== manifest.data) fail('offline the manifest reads ' + text.slice(0, 80));
    for (const [url, image] of Object.entries(kept).concat([[local + 'icon-32.png', icon]])) {
      const offline = await imageOf(page, url);
      if (!offline.rgba || !offline.rgba.equals(image.rgba)) fail('offline ' + url + ' gives ' + JSON.stringify(offline.status));
    }
    console.log('offline: the manifest and ' + (Object.keys(kept).length + 1) + ' icons');
  },

  async wakelock(browser, base, zone) {
    // [step, requests made, locks held after it]; the steps: enter and
    // leave full screen by a key, leave by a mouse button, hide and show
    // the page, answer the requests that wait.
    const rows = [
      {mode: 'browser', steps: [['enter', 1, 1], ['leave', 1, 0], ['enter', 2, 1], ['button', 2, 0]]},
      {mode: 'stand-in', steps: [['enter', 1, 1], ['hide', 1, 0], ['show', 2, 1], ['leave', 2, 0],
                                 ['hide', 2, 0], ['show', 2, 0], ['enter', 3, 1], ['leave', 3, 0]]},
      {mode: 'late', steps: [['enter', 1, 0], ['leave', 1, 0], ['answer', 1, 0],  // left before the answer
                             ['enter', 2, 0], ['leave', 2, 0], ['enter', 2, 0], ['answer', 2, 1], ['leave', 2, 0]]},
      {mode: 'refuse', steps: [['enter', 1, 0], ['leave', 1, 0], ['enter', 2, 0], ['leave', 2, 0]]},
      {mode: 'none', steps: [['enter', 0, 0], ['leave', 0, 0]]},
    ];
    for (const row of rows) {
      const page = await openPage(browser, base, zone, 'index.html', {width: 1024, height: 768},
                                  (p) => p.evaluateOnNewDocument(wakeLockStandIn, row.mode));
      await clock(page, zone, defaults);
      const isFull = () => page.evaluate(() => document.fullscreenElement !== null);
      const becomes = (want, what) =>
        until(5, what, async () => ((await isFull()) === want ? true : {reason: 'full screen is ' + !want}));
      const counts = () => page.evaluate(() => [wakeRecord.requests, wakeRecord.locks.filter((l) => !l.released).length]);
      let done = [];
      for (const [step, requests, held] of row.steps) {
        done.push(step);
        const what = row.mode + ': after ' + done.join(', ');
        if (step === 'enter') { await page.keyboard.press('Enter'); await becomes(true, what + ': full screen'); }
        if (step === 'leave') { await page.keyboard.press('b'); await becomes(false, what + ': in the window'); }
        if (step === 'button') { await page.mouse.down(); await becomes(false, what + ': in the window'); await page.mouse.up(); }
        if (step === 'hide' || step === 'show') await page.evaluate((hide) => wakeRecord.setHidden(hide), step === 'hide');
        if (step === 'answer') await page.evaluate(() => wakeRecord.answerAll());
        await until(5, what + ': ' + requests + ' requests, ' + held + ' locks held', async () => {
          const [r, h] = await counts();
          return r === requests && h === held ? true : {reason: r + ' requests, ' + h + ' held'};
        });
      }
      const seen = await clock(page, zone, defaults);
      if (page.errors.length) fail(row.mode + ': the page failed: ' + page.errors.join('; '));
      console.log(row.mode + ': ' + done.join(', ') + ' as it should; the clock shows ' + seen.time);
      await page.close();
    }
  },

  async scaled(browser, base, zone) {
    const page = await openPage(browser, base, zone, 'index.html', {width: 1024, height: 768},
                                (p) => p.evaluateOnNewDocument(watchSaverStarts));
    await clock(page, zone, defaults);
    // Each screen a new start of the saver on the canvas's new pixels,
    // while the canvas keeps the window's size in CSS pixels; the blocks
    // and gaps have the size of the defaults at 96 DPI on the glass: each
    // times the ratio, halves rounded up. (Chromium's emulation changes
    // the ratio without telling the page unless the window's size changes
    // too, so each screen has a size of its own; the second has the first
    // one's device pixels at another ratio.)
    const screens = [
      {width: 800, height: 600, ratio: 1.5, layout: '38,30,12,45,3,23'},
      {width: 600, height: 450, ratio: 2, layout: '50,40,16,60,4,30'},
      {width: 1024, height: 768, ratio: 1, layout: '25,20,8,30,2,15'},
    ];
    for (const {width, height, ratio, layout} of screens) {
      await page.setViewport({width, height, deviceScaleFactor: ratio});
      const want = [width * ratio, height * ratio, ratio].join();
      await until(10, 'the saver starts afresh on ' + want, async () => {
        const last = await page.evaluate(() => saverStarts[saverStarts.length - 1].join());
        return last === want ? last : {reason: 'it last started on ' + last};
      });
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const css = c.getBoundingClientRect();
        return [c.width, c.height, css.width, css.height].join();
      });
      if (canvas !== [width * ratio, height * ratio, width, height].join()) fail('at ' + ratio + ' the canvas is ' + canvas);
      // The screenshot has the device pixels: the whole clock at the
      // scaled size, and nothing else on black.
      const options = ['--geometry=' + layout, '--only-black'];
      const first = await clock(page, zone, options);
      const next = await moved(page, zone, options, first);
      console.log('at ' + ratio + ' (' + want + '): blocks ' + layout + ', ' + first.time + ' at ' +
                  first.left + ',' + first.bottom + ', then ' + next.time + ' at ' + next.left + ',' + next.bottom);
    }
    const starts = await page.evaluate(() => saverStarts.length);
    if (starts !== 1 + screens.length) fail('the saver started ' + starts + ' times for ' + (1 + screens.length) + ' screens');
    await showsAtEveryStart(page);

    // The settings page counts its limits in CSS pixels, as at 100 %: the
    // block width goes as far on a screen at 2 as on one of the same CSS
    // size at 1 (with twice the device pixels).
    const limits = [];
    for (const ratio of [1, 2]) {
      await page.setViewport({width: 1024, height: 768, deviceScaleFactor: ratio});
      await page.goto(base + 'settings.html');
      await page.waitForSelector('body.ready', {timeout: 10000});
      await page.click('[data-control="701"]', {clickCount: 3});
      await page.keyboard.type('5000');
      await page.click('[data-spin="601"][data-step="1"]');
      const screen = await page.evaluate(() => screen.width + 'x' + screen.height);
      limits.push(screen + ' at ' + ratio + ': up to ' + (await page.$eval('[data-control="701"]', (e) => e.value)));
    }
    const up = limits.map((l) => l.split(': up to ')[1]);
    if (up[0] !== up[1] || Number(up[0]) >= 5000) fail('the settings page\'s block width: ' + limits.join('; '));
    console.log('the settings page\'s block width on ' + limits.join(', '));
  },

  async resize(browser, base, zone) {
    const page = await openPage(browser, base, zone, 'index.html', {width: 1024, height: 768},
                                (p) => p.evaluateOnNewDocument(watchSaverStarts));
    await clock(page, zone, defaults);
    // 400 x 300: room for the default group of 234 x 213.
    for (const size of [{width: 400, height: 300}, {width: 1024, height: 768}, {width: 300, height: 260}]) {
      await page.setViewport(size);
      await until(10, 'the canvas takes the window\'s size ' + size.width + 'x' + size.height, async () =>
        (await page.evaluate(() => [screen.width, document.getElementById('screen').width].join()))
          .endsWith(',' + size.width) ? true : undefined);
      // On 300 x 260 the block width is cut to (300 - 1) / 6 = 49 ... and
      // the height to 25: the defaults fit, 234 x 213.
      let last = null;
      for (let shot = 0; shot < 4; ++shot) {
        const seen = await clock(page, zone, defaults);
        if (seen.left < 0 || seen.left + 234 > size.width || seen.bottom > size.height || seen.bottom - 211 < 0) {
          fail('the group stands at ' + seen.left + ',' + seen.bottom + ', off the ' + size.width + 'x' + size.height + ' screen');
        }
        last = seen;
        await sleep(300);
      }
      console.log(size.width + 'x' + size.height + ': on the screen at ' + last.left + ',' + last.bottom);
    }
    await showsAtEveryStart(page);
  },
};

(async () => {
  if (!cases[testCase]) {
    console.error('unknown case ' + testCase + '; one of ' + Object.keys(cases).join(', '));
    process.exit(2);
  }
  const chromium = findOnPath('chromium');
  if (!chromium) {
    console.error('no chromium on PATH (Debian package chromium)');
    process.exit(1);
  }
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const flags = ['--disable-gpu', '--no-first-run', '--no-default-browser-check', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  let browser = null;
  try {
    browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                      protocolTimeout: 60000, timeout: 30000});
    await cases[testCase](browser, base, eveningZone(), server);
    console.log('ok    ' + testCase);
  } catch (e) {
    if (!process.exitCode) console.error('FAIL: ' + (e && e.stack ? e.stack : e));
    process.exitCode = 1;
    // A name of its own: two runs at once keep both.
    const keep = path.join(os.tmpdir(), `vexo32-web-shot-${testCase}-${process.pid}-${Date.now()}.png`);
    try { fs.copyFileSync(path.join(work, 'shot.png'), keep); console.error('last shot: ' + keep); } catch (ignored) { /* none */ }
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
})();
