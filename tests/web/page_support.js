// What the page's tests share: the core's reference trajectory (tests/web/field_reference) and
// the screenshots held against it, and a web server for the three-file page.
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

const FIELD = {width: 560, height: 465};
const CLIENT = {width: 675, height: 465};
const PANEL_LEFT = 560;
// Centres of the controls, from the window definition: Left and Top in the panel.
const START = [PANEL_LEFT + 16 + 37, 324 + 12];
const WEITER = [PANEL_LEFT + 16 + 37, 368 + 12];
const STOP = [PANEL_LEFT + 16 + 37, 412 + 12];
const spinEditAt = (top) => [PANEL_LEFT + 32 + 20, top + 11];
// The window's start values: ball 1's x, y, vx, vy and r, then ball 2's.
const DEFAULTS = [100, 210, 8, 0, 22, 400, 190, -8, 0, 16];

function fail(message) {
  throw new Error(message);
}

// k -> {hash, discs} of the reference run from these start values, k = 0 .. ticks.
function reference(values, ticks = 600) {
  const out = execFileSync(process.execPath, ['--no-experimental-fetch', process.env.REFERENCE,
                                              String(ticks), ...values.map(String)]);
  const byHash = new Map();
  const discs = [];
  for (const line of out.toString().trim().split('\n')) {
    const [k, hash, ...box] = line.split(' ');
    if (!byHash.has(hash)) byHash.set(hash, Number(k));
    discs.push(box.map(Number));
  }
  return {byHash, discs};
}

function fieldHash(shot) {
  let hash = 2166136261;
  for (let y = 0; y < FIELD.height; ++y) {
    for (let x = 0; x < FIELD.width; ++x) {
      const o = (y * shot.width + x) * 4;
      for (let c = 0; c < 3; ++c) hash = Math.imul(hash ^ shot.pixels[o + c], 16777619) >>> 0;
    }
  }
  return hash.toString(16).padStart(8, '0');
}

function pixel(shot, x, y) {
  const o = (y * shot.width + x) * 4;
  return [shot.pixels[o], shot.pixels[o + 1], shot.pixels[o + 2]];
}
const isWhite = ([r, g, b]) => r === 255 && g === 255 && b === 255;
const isBlack = ([r, g, b]) => r === 0 && g === 0 && b === 0;
const isRed = ([r, g, b]) => r === 255 && g === 0 && b === 0;

// The last screenshot taken, for a failure's picture.
let last = null;
const lastShot = () => last;

async function shoot(page) {
  last = await page.screenshot();
  return last;
}

// Takes screenshots until one satisfies `test`; `what` says what was waited for.
async function waitForShot(page, test, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const shot = await shoot(page);
    const result = test(shot);
    if (result !== undefined && result !== false) return {shot, result};
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 30));
  }
}

// The k whose reference field the screenshot shows, or undefined.
function tickOf(shot, ref) {
  return ref.byHash.get(fieldHash(shot));
}

// For a failure message: where the screenshot's red pixels lie.
function redBox(shot) {
  let x1 = FIELD.width, y1 = FIELD.height, x2 = -1, y2 = -1, count = 0;
  for (let y = 0; y < FIELD.height; ++y) {
    for (let x = 0; x < FIELD.width; ++x) {
      if (isRed(pixel(shot, x, y))) {
        ++count;
        x1 = Math.min(x1, x); y1 = Math.min(y1, y); x2 = Math.max(x2, x); y2 = Math.max(y2, y);
      }
    }
  }
  return `${count} red pixels in ${x1},${y1}..${x2},${y2}`;
}

// Waits for two screenshots in a row of the same tick; returns it.
async function waitForStill(page, ref, what) {
  let before;
  const {result} = await waitForShot(page, (s) => {
    const k = tickOf(s, ref);
    if (k === undefined) fail(`${what}: the field matches no tick: ${redBox(s)}`);
    const still = k === before;
    before = k;
    return still ? k : undefined;
  }, what);
  return result;
}

// For the page: the size the page scrolls to with only the window's area in its layout. Below
// the window the page has its own lines (the links, the numbers once a run has begun), which a
// window of the program's size scrolls to; the window's area itself must not scroll.
const WINDOW_AREA_SCROLL = `(() => {
    const below = [...document.getElementById('page').children].filter((e) => e.tagName !== 'MAIN');
    const display = below.map((e) => e.style.display);
    below.forEach((e) => { e.style.display = 'none'; });
    const size = [document.documentElement.scrollWidth, document.documentElement.scrollHeight];
    below.forEach((e, i) => { e.style.display = display[i]; });
    return size; })()`;

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// The three-file page of `dir` over HTTP on a free port, as a web server serves it: index.html
// is the page.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
    const file = path.join(dir, name === 'index.html' ? 'simulationsfeld.html' : name);
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = {
  CLIENT, DEFAULTS, FIELD, PANEL_LEFT, START, STOP, WEITER, WINDOW_AREA_SCROLL, fail, fieldHash, isBlack, isRed,
  isWhite, lastShot, pixel, redBox, reference, serve, shoot, spinEditAt, tickOf, waitForShot,
  waitForStill,
};
