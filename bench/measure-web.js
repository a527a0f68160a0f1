// Measures the clock page in headless Chromium as bench/measure-savers.sh
// measures the savers: after 3 s to start, the CPU time of every process
// of the browser (the browser, its renderer, GPU and utility processes),
// each process's threads added up (/proc/PID/task/TID/schedstat: the
// process's own schedstat counts its main thread alone), and again
// SECONDS later; the share of one core
// is the difference over the window. Peak memory is the sum of the
// processes' VmHWM. Three floors in the same browser: a black page that
// does nothing, one whose 30 ms timer does nothing, and one whose timer
// changes one pixel of a canvas of the window's size (the least a tick
// can draw: the browser then makes a new frame). The clock page and the
// last floor also run at a pixel ratio of 2, the clock on a canvas of
// 2048 x 1536 device pixels.
//
//   node bench/measure-web.js SECONDS SITE-DIR NODE-MODULES
//
// One line a page on stdout:  NAME cpu% CPU-SECONDS peak-KiB processes
// With VEXO_BENCH_DETAIL set, stderr has each process's share, and beside
// it its main thread's, which is all that /proc/PID/schedstat counts.
'use strict';
const fs = require('fs');
const path = require('path');
const {spawn} = require('child_process');

const [seconds, site, modules] = [Number(process.argv[2]), path.resolve(process.argv[3]), path.resolve(process.argv[4])];
const puppeteer = require(path.join(modules, 'puppeteer-core'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function children() {
  const parentOf = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8');
      parentOf.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // gone
    }
  }
  return parentOf;
}
function tree(root) {
  const parentOf = children();
  const all = new Set([root]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parentOf) {
      if (all.has(parent) && !all.has(pid)) { all.add(pid); grown = true; }
    }
  }
  return [...all];
}
// A process's CPU time: its threads' (one that ends within the window
// takes its time with it).
function nanoseconds(pid) {
  let threads;
  try { threads = fs.readdirSync('/proc/' + pid + '/task'); } catch (e) { return 0; }
  let total = 0;
  for (const tid of threads) {
    try { total += Number(fs.readFileSync('/proc/' + pid + '/task/' + tid + '/schedstat', 'utf8').split(' ')[0]); } catch (e) { /* gone */ }
  }
  return total;
}
// The main thread's alone (the process's own schedstat), for comparison.
function mainThreadNanoseconds(pid) {
  try { return Number(fs.readFileSync('/proc/' + pid + '/schedstat', 'utf8').split(' ')[0]); } catch (e) { return 0; }
}
function peakKiB(pid) {
  try { return Number(/VmHWM:\s+(\d+)/.exec(fs.readFileSync('/proc/' + pid + '/status', 'utf8'))[1]); } catch (e) { return 0; }
}

// The site served as the README says to try it, by Python's static file
// server, on a port of its choosing; the port it prints.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
                         {stdio: ['ignore', 'pipe', 'ignore']});
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const m = / port (\d+)/.exec(said);
      if (m) resolve({server, port: Number(m[1])});
    });
    server.on('exit', () => reject(new Error('the file server ended: ' + said)));
  });
}

// At ratio device pixels a CSS pixel (a display scaled to 200 % at 2).
async function measure(name, url, ratio = 1) {
  const args = ['--disable-gpu', '--window-size=1024,768', '--no-first-run'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args,
                                          defaultViewport: {width: 1024, height: 768, deviceScaleFactor: ratio}});
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.goto(url);
    await sleep(3000);
    const root = browser.process().pid;
    const before = new Map(tree(root).map((pid) => [pid, nanoseconds(pid)]));
    const mainBefore = new Map(tree(root).map((pid) => [pid, mainThreadNanoseconds(pid)]));
    await sleep(seconds * 1000);
    const pids = tree(root);
    let spent = 0;
    let mainSpent = 0;
    let peak = 0;
    const share = (ns) => (100 * ns / 1e9 / seconds).toFixed(3) + '%';
    for (const pid of pids) {
      const own = nanoseconds(pid) - (before.get(pid) || 0);
      const main = mainThreadNanoseconds(pid) - (mainBefore.get(pid) || 0);
      spent += own;
      mainSpent += main;
      peak += peakKiB(pid);
      if (process.env.VEXO_BENCH_DETAIL) {
        // Chromium writes its processes' command lines back with blanks.
        const cmd = fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8').split(/[\0 ]/);
        const type = (cmd.find((a) => a.startsWith('--type=')) || '--type=browser').slice(7);
        console.error('  ' + name + ' ' + type + ' ' + share(own) + ' (its main thread ' + share(main) + ')');
      }
    }
    if (process.env.VEXO_BENCH_DETAIL) console.error('  ' + name + ' in all ' + share(spent) + ' (main threads alone ' + share(mainSpent) + ')');
    console.log([name, (100 * spent / 1e9 / seconds).toFixed(3), (spent / 1e9).toFixed(2), peak, pids.length].join(' '));
  } finally {
    await browser.close();
  }
}

serve().then(async ({server, port}) => {
  const base = 'http://127.0.0.1:' + port + '/';
  try {
    await measure('clock-page', base + 'index.html');
    await measure('clock-page-2x', base + 'index.html', 2);
    const floor = (tick) => 'data:text/html,' + encodeURIComponent(
      '<body style="margin:0;background:#000;overflow:hidden"><canvas id=c></canvas><script>' +
      'var c=document.getElementById("c");c.width=innerWidth;c.height=innerHeight;' +
      'var g=c.getContext("2d",{alpha:false}),n=0;setInterval(function(){n++;' + tick + '},30)</script>');
    await measure('black-page', 'data:text/html,<body style="background:%23000"></body>');
    await measure('wake-page', floor(''));
    await measure('pixel-page', floor('g.fillStyle=n&1?"#800080":"#000000";g.fillRect(10,10,1,1);'));
    await measure('pixel-page-2x', floor('g.fillStyle=n&1?"#800080":"#000000";g.fillRect(10,10,1,1);'), 2);
  } finally {
    server.removeAllListeners('exit');
    server.kill();
  }
});
