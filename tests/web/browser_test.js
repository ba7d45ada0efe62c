// The web version in a real browser (headless chromium): the page plays the drive-into-mine
// replay, its picture matches the desktop's, its saved rows equal the desktop's for the same
// replay and seed, a reload of the page reads them back from IndexedDB, and a second tab leaves
// the save to the first.
//   node browser_test.js --web build/web --rover build/test/rover --replays docs/replays --out DIR
// Prints the figures it measures (page load to the first frame, frame times) on the way.
'use strict';
const assert = require('assert');
const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve, urlOf } = require('../../tools/web/serve.js');
const { readPng, compareImages } = require('./png.js');

const SEED = 1;
const SECONDS = 20;
const REPLAY = 'drive-into-mine.replay';
// The frame of the picture, the rover in the mine.
const SHOT_FRAME = 1140;
// The page's rows are the desktop's, but for the wall-clock time of the last session.
const CLOCK_KEYS = new Set(['LastLogIn']);

function parseArgs() {
  const opts = { web: null, rover: null, replays: null, out: null, chromium: '/usr/bin/chromium' };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, '');
    if (!(key in opts) || i + 1 >= args.length) throw new Error(`unknown argument ${args[i]}`);
    opts[key] = args[i + 1];
  }
  for (const [k, v] of Object.entries(opts)) if (!v) throw new Error(`--${k} is required`);
  return opts;
}

function runDesktop(rover, replays, dataDir, seconds, shot) {
  const args = ['--headless', '--seed', String(SEED), '--seconds', String(seconds), '--replay',
    path.join(replays, REPLAY), '--data-dir', dataDir, '--print-rows'];
  if (shot) args.push('--screenshot', shot);
  return new Promise((resolve, reject) => {
    // As the other tests run the sanitizer build: the system's audio and GL libraries keep memory.
    const env = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
    execFile(rover, args, { env, maxBuffer: 64 << 20 }, (err, stdout, stderr) => {
      if (err) reject(new Error(`${rover} ${args.join(' ')} failed: ${err.message}\n${stderr}`));
      else resolve(stdout.split('\n'));
    });
  });
}

const rowsOf = (lines) => lines.filter((l) => l.startsWith('row\t'));
const withoutClock = (rows) => rows.filter((r) => !CLOCK_KEYS.has(r.split('\t')[1]));
const keyOf = (row) => row.split('\t')[1];

// Loads the page and collects its console until "rover: done" (or a failure of the page).
async function play(page, url, timeoutMs) {
  const lines = [];
  let finish;
  let fail;
  const done = new Promise((resolve, reject) => {
    finish = resolve;
    fail = reject;
  });
  const onConsole = (msg) => {
    const text = msg.text();
    for (const line of text.split('\n')) lines.push(line);
    if (text.includes('rover: done')) finish();
  };
  const onError = (err) => fail(new Error(`the page failed: ${err.message}`));
  page.on('console', onConsole);
  page.on('pageerror', onError);
  const timer = setTimeout(() => fail(new Error(`no "rover: done" within ${timeoutMs / 1000} s; the page said:\n${lines.join('\n')}`)), timeoutMs);
  try {
    await page.goto(url, { waitUntil: 'load' });
    await done;
  } finally {
    clearTimeout(timer);
    page.off('console', onConsole);
    page.off('pageerror', onError);
  }
  return lines;
}

// In the page before its scripts: marks when it first draws with WebGL (milliseconds since the
// navigation started), counts the frames of its loop (one animation frame each) and holds the
// loop after window.__holdAt frames until window.__release() is called, so that the canvas shows
// that very frame for the picture.
function watchPage(holdAt) {
  window.__firstDrawMs = null;
  window.__frames = 0;
  window.__intervals = [];
  window.__held = null;
  window.__release = () => {
    const run = window.__held;
    window.__held = null;
    if (run) run(performance.now());
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      if (window.__last !== undefined && window.__frames !== holdAt) window.__intervals.push(time - window.__last);
      window.__last = time;
      window.__frames++;
      if (window.__frames === holdAt) window.__held = callback;
      else callback(time);
    });
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
    const original = proto[name];
    proto[name] = function (...args) {
      if (window.__firstDrawMs === null) window.__firstDrawMs = performance.now();
      return original.apply(this, args);
    };
  }
}

async function main() {
  const opts = parseArgs();
  fs.mkdirSync(opts.out, { recursive: true });
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rover-web-test-'));
  const server = await serve(opts.web, '127.0.0.1', 0);
  const base = urlOf(server);
  let browser;
  try {
    const desktop = runDesktop(opts.rover, opts.replays, path.join(tmp, 'desktop'), SECONDS);
    const desktopShot = path.join(opts.out, 'desktop.png');
    const desktopPicture = runDesktop(opts.rover, opts.replays, path.join(tmp, 'desktop-picture'), SHOT_FRAME / 60, desktopShot);

    browser = await puppeteer.launch({
      executablePath: opts.chromium,
      headless: true,
      userDataDir: path.join(tmp, 'profile'),  // a fresh profile: no IndexedDB yet
      // The software rasteriser draws WebGL where there is no graphics card; chromium asks for
      // it by name now rather than falling back to it on its own.
      args: ['--no-sandbox', '--window-size=540,960', '--enable-unsafe-swiftshader'],
      defaultViewport: { width: 540, height: 960 },
    });
    const page = await browser.newPage();
    const watch = await page.evaluateOnNewDocument(watchPage, SHOT_FRAME + 1);

    const webShot = path.join(opts.out, 'web.png');
    // The picture of frame SHOT_FRAME, taken while the page holds its loop after that frame.
    const picture = page
      .waitForFunction(() => window.__held !== null, { timeout: 0, polling: 50 })
      .then(() => page.screenshot({ path: webShot }))
      .then(() => page.evaluate(() => window.__release()));
    const query = `?seed=${SEED}&seconds=${SECONDS}&replay=replays/${REPLAY}&stats=1`;
    const lines = await play(page, base + query, 420000);
    await picture;
    const firstDraw = await page.evaluate(() => window.__firstDrawMs);
    const frames = await page.evaluate(() => window.__frames);
    const intervals = (await page.evaluate(() => window.__intervals)).sort((a, b) => a - b);
    await page.removeScriptToEvaluateOnNewDocument(watch.identifier);

    const summary = lines.find((l) => l.startsWith('frames='));
    assert.ok(summary, `the page printed no summary line; it said:\n${lines.join('\n')}`);
    console.log(`web: ${summary}`);
    for (const stats of lines.filter((l) => /^frame_(interval_)?ms /.test(l))) console.log(`web: ${stats}`);
    console.log(`web: page load to the first frame ${firstDraw === null ? 'never' : (firstDraw / 1000).toFixed(2) + ' s'}`);
    assert.match(summary, new RegExp(`^frames=${SECONDS * 60} game_time=${SECONDS}\\.000 `),
      'the page played another number of frames than the desktop');

    const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))].toFixed(1);
    console.log(`web: ${frames} animation frames, ${at(0.5)} ms apart (median), ${at(0.99)} ms (p99)`);
    const desktopLines = await desktop;
    await desktopPicture;
    const desktopRows = rowsOf(desktopLines);
    const webRows = rowsOf(lines);
    assert.ok(desktopRows.length > 0, 'the desktop printed no saved rows');
    assert.deepStrictEqual(webRows.map(keyOf), desktopRows.map(keyOf), 'the page saved other keys than the desktop');
    assert.deepStrictEqual(withoutClock(webRows), withoutClock(desktopRows), 'the page saved other rows than the desktop');
    console.log(`web: ${webRows.length} saved rows, the desktop's`);

    // The same scene through two software rasterisers: alike, not equal to the pixel.
    const web = readPng(fs.readFileSync(webShot));
    const ref = readPng(fs.readFileSync(desktopShot));
    const cmp = compareImages(web, ref);
    console.log(`web: picture ${web.width}x${web.height}, ${cmp.colours} colours, mean difference from the desktop's ${cmp.meanDiff.toFixed(2)} of 255`);
    assert.ok(cmp.colours > 200, 'the page shows a flat picture');
    assert.ok(cmp.meanDiff < 12, 'the page shows another picture than the desktop');

    // A new page load reads the save from IndexedDB: no replay, no frame played, the same rows.
    const again = await play(page, `${base}?seconds=0`, 60000);
    // The new session notes its own log-in time.
    assert.deepStrictEqual(withoutClock(rowsOf(again)), withoutClock(webRows), 'the reloaded page did not read back the saved rows');
    console.log('web: the reloaded page read the saved rows back from IndexedDB');

    // While that page is open, a second tab of the same browser leaves the save alone.
    const second = await browser.newPage();
    const said = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('a second tab did not say that another tab plays on the save')), 60000);
      second.on('console', (msg) => {
        if (msg.text().includes('rover: done')) reject(new Error('a second tab played on the save'));
        if (msg.text().includes('another tab of this browser plays on this save')) {
          clearTimeout(timer);
          resolve();
        }
      });
    });
    await second.goto(`${base}?seconds=0`, { waitUntil: 'load' });
    await said;
    await second.close();
    console.log('web: a second tab said that another tab plays on the save, and did not start');
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

main().then(
  () => console.log('browser test: passed'),
  (err) => {
    console.error(`browser test: FAILED: ${err.message}`);
    process.exit(1);
  },
);
