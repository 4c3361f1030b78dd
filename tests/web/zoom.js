// The field at the browser's zoom, in Debian's Chromium, headless: at each ratio of device to
// CSS pixels (110 %, 125 %, 150 %, 200 % and 100 %, as the DevTools protocol's device scale
// factor gives the page the ratio of a zoom) every device pixel of the field shows the bitmap
// pixel under its centre, so the screenshot is the core's field of some tick scaled up by that
// rule, pixel for pixel, and each tick repaints only the device pixels of what it changed. The
// field keeps its 560 × 465 CSS pixels, the page still fits its window, and a change of ratio,
// idle or running, keeps the run on its trajectory. A screen of 1.1 device pixels per CSS pixel
// (Chromium's own scale factor) shows the field the same way.
//
// With `firefox`, the same in Firefox ESR at its own zoom (what Ctrl and + sets), idle and
// running: there WebDriver's screenshot is one pixel per CSS pixel whatever the zoom, so the
// device pixels are read from the canvas's own bitmap, the page's drawing at that ratio.
//
// usage: SINGLE=file://... REFERENCE=field_reference.js node zoom.js [SHOT_DIR [firefox]]
// Leaves SHOT_DIR/zoom-150.png, the page running at 150 %, and on a failure failed.png.
'use strict';

const fs = require('fs');
const path = require('path');
const {Browser} = require('./cdp.js');
const {launch} = require('./engines.js');
const {CLIENT, DEFAULTS, FIELD, START, STOP, WINDOW_AREA_SCROLL, fail, lastShot, reference, shoot,
       waitForShot} = require('./page_support.js');

const shotDir = process.argv[2] || '.';

// The bitmap pixel each device pixel shows, for `count` bitmap pixels at `ratio`: device pixel
// d shows pixel floor((d + 0.5) / ratio), and the device pixels run to floor(count * ratio).
function grid(count, ratio) {
  return Array.from({length: Math.floor(count * ratio)}, (_, d) => Math.floor((d + 0.5) / ratio));
}

// FNV-1a over the red, green and blue of each pixel (0xRRGGBB), as the reference hashes a field.
function hashOf(bitmap) {
  let hash = 2166136261;
  for (const rgb of bitmap) {
    for (const shift of [16, 8, 0]) hash = Math.imul(hash ^ ((rgb >> shift) & 0xFF), 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}

// The idle field: white in a black frame 5 pixels wide, no ball yet.
const IDLE = hashOf(Array.from({length: FIELD.width * FIELD.height}, (_, i) => {
  const x = i % FIELD.width, y = Math.floor(i / FIELD.width);
  return x < 5 || y < 5 || x >= FIELD.width - 5 || y >= FIELD.height - 5 ? 0 : 0xFFFFFF;
}));

// The hash of the field the screenshot shows at `ratio`, or a failure. The bitmap is read from
// the first device pixel showing each of its pixels; every other device pixel must show the
// same bitmap pixel.
function fieldAt(shot, ratio, what) {
  const columns = grid(FIELD.width, ratio), rows = grid(FIELD.height, ratio);
  const bitmap = new Int32Array(FIELD.width * FIELD.height).fill(-1);
  let wrong = 0, firstWrong = '';
  for (let y = 0; y < rows.length; ++y) {
    for (let x = 0; x < columns.length; ++x) {
      const o = (y * shot.width + x) * 4;
      const rgb = (shot.pixels[o] << 16) | (shot.pixels[o + 1] << 8) | shot.pixels[o + 2];
      const i = rows[y] * FIELD.width + columns[x];
      if (bitmap[i] < 0) {
        bitmap[i] = rgb;
      } else if (bitmap[i] !== rgb) {
        if (!wrong++) firstWrong = `device pixel ${x},${y} is not field pixel ${columns[x]},${rows[y]}`;
      }
    }
  }
  if (wrong) fail(`${what}: ${wrong} device pixels differ from the field pixel under their centre; ${firstWrong}`);
  // A ratio just above a whole number leaves the bitmap's last column or row under no device
  // pixel's centre (at 60/55, Firefox's 110 %, 610 device pixels show 559 columns): the frame's
  // outer edge, black in every tick.
  for (let i = 0; i < bitmap.length; ++i) {
    if (bitmap[i] < 0) bitmap[i] = 0;
  }
  return hashOf(bitmap);
}

// The tick of the core's trajectory whose field the screenshot shows at `ratio`, pixel for
// pixel scaled up, or a failure.
function tickAt(shot, ratio, ref, what) {
  const k = ref.byHash.get(fieldAt(shot, ratio, what));
  if (k === undefined) fail(`${what}: the field's pixels are no tick of the core's trajectory`);
  return k;
}

// Before the page's own scripts: the pixels each handler puts into the canvas, one entry per
// task (a tick's handler puts its changes in one go).
const RECORD_PUTS = `window.puts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let open = false;
  CanvasRenderingContext2D.prototype.putImageData = function(image) {
    if (!open) { open = true; puts.push(0); queueMicrotask(() => { open = false; }); }
    puts[puts.length - 1] += image.width * image.height;
    return put.apply(this, arguments);
  };`;

// The most device pixels a tick from `from` to `to` may repaint at `ratio`: those that the
// discs' boxes of the tick before and after touch (where the discs go off and on, and the
// trail dot is left), as the reference gives them, mapped to device pixels.
function mostRepainted(ref, ratio, from, to) {
  const first = (logical) => Math.max(Math.floor(logical * ratio), 0);
  let most = 0;
  for (let k = Math.max(from, 1); k <= Math.min(to, ref.discs.length - 1); ++k) {
    const boxes = [ref.discs[k - 1], ref.discs[k]].flatMap((d) => [d.slice(0, 4), d.slice(4, 8)]);
    const [x1, y1] = [Math.min(...boxes.map((b) => b[0])), Math.min(...boxes.map((b) => b[1]))];
    const [x2, y2] = [Math.max(...boxes.map((b) => b[2])), Math.max(...boxes.map((b) => b[3]))];
    const width = Math.min(Math.ceil(x2 * ratio), Math.floor(FIELD.width * ratio)) - first(x1);
    const height = Math.min(Math.ceil(y2 * ratio), Math.floor(FIELD.height * ratio)) - first(y1);
    most = Math.max(most, width * height);
  }
  return most;
}

// Zooms the page to `scale`: the ratio it sees. Headless Chromium gives the page the new ratio
// with the next picture it draws of the page, which a screenshot asks for.
async function zoom(page, scale) {
  await page.send('Emulation.setDeviceMetricsOverride',
                  {width: CLIENT.width, height: CLIENT.height, deviceScaleFactor: scale, mobile: false});
  await shoot(page);
  const ratio = await page.evaluate('devicePixelRatio');
  if (Math.abs(ratio - scale) > 1e-6) fail(`at a zoom of ${scale} the page sees a ratio of ${ratio}`);
  await page.waitFor(`document.querySelector('canvas').width === ${Math.floor(FIELD.width * ratio)}`,
                     `the canvas ${Math.floor(FIELD.width * ratio)} device pixels wide at ${scale}`);
  return ratio;
}

// The canvas and the page at `ratio`: the canvas's bitmap is the field's device pixels, its
// CSS size the field's less what the device grid cuts, and nothing to scroll but the page's
// own lines below the window (its links, the numbers).
async function checkLayout(page, ratio) {
  const [width, height, cssWidth, cssHeight] = await page.evaluate(`(() => {
    const canvas = document.querySelector('canvas'), box = canvas.getBoundingClientRect();
    return [canvas.width, canvas.height, box.width, box.height]; })()`);
  const [scrollWidth, scrollHeight] = await page.evaluate(WINDOW_AREA_SCROLL);
  const expected = [Math.floor(FIELD.width * ratio), Math.floor(FIELD.height * ratio)];
  if (width !== expected[0] || height !== expected[1]) {
    fail(`at ${ratio} the canvas holds ${width}x${height} pixels, not the field's ${expected.join('x')} device pixels`);
  }
  for (const [css, size] of [[cssWidth, FIELD.width], [cssHeight, FIELD.height]]) {
    if (!(css <= size + 1e-6 && css > size - 1 / ratio)) {
      fail(`at ${ratio} the field is ${cssWidth}x${cssHeight} CSS pixels, not ${FIELD.width}x${FIELD.height}`);
    }
  }
  if (scrollWidth !== CLIENT.width || scrollHeight !== CLIENT.height) {
    fail(`at ${ratio} the page is ${scrollWidth}x${scrollHeight} to scroll in a window of ${CLIENT.width}x${CLIENT.height}`);
  }
}

// Screenshots of the running field at `ratio` until one shows a tick past `until`; every one
// must be a tick of the run, none before the last one seen (from `after` on). Returns the last.
async function runOn(page, ratio, ref, after, until = after + 5) {
  await page.evaluate('puts.length = 0');
  let seen = after;
  await waitForShot(page, (shot) => {
    const k = tickAt(shot, ratio, ref, `the running field at ${ratio}`);
    if (k < seen) fail(`at ${ratio} the run went back from tick ${seen} to ${k}`);
    seen = k;
    return k > until ? k : undefined;
  }, `the run past tick ${until} at ${ratio}`);
  // Each tick repaints only the device pixels of what changed. The run goes on while the
  // test reads: the ticks recorded reach at most the one a screenshot shows after the read.
  const puts = await page.evaluate('puts');
  const last = tickAt(await shoot(page), ratio, ref, `the running field at ${ratio}`);
  const most = mostRepainted(ref, ratio, after, last);
  if (!puts.length || Math.max(...puts) > most) {
    fail(`at ${ratio} the ticks from ${after} to ${last} repainted ${puts.slice(0, 8).join(', ')} ` +
         `device pixels, more than the ${most} of the discs' boxes`);
  }
  return seen;
}

async function run(browser) {
  const ref = reference(DEFAULTS);
  const canvasWidth = (ratio) => `document.querySelector('canvas') &&
                                  document.querySelector('canvas').width === ${Math.floor(FIELD.width * ratio)}`;
  // A page opened at a zoom, its field idle, and zoomed while idle.
  const idle = await browser.open(process.env.SINGLE, CLIENT.width, CLIENT.height, 1.25);
  await idle.waitFor(canvasWidth(1.25), 'the canvas at 1.25');
  for (const scale of [1.25, 2]) {
    const ratio = scale === 1.25 ? 1.25 : await zoom(idle, scale);
    await checkLayout(idle, ratio);
    await waitForShot(idle, (shot) => fieldAt(shot, ratio, `the idle field at ${ratio}`) === IDLE,
                      `the idle field at ${ratio}: white in its black frame`);
  }
  idle.expectCleanConsole('of a page zoomed while idle');
  await browser.send('Target.closeTarget', {targetId: idle.targetId});

  // A run started at 100 % and zoomed through every ratio. (Back to a ratio of 1 the protocol's
  // device scale factor leaves the page's resolution queries where they were.)
  const page = await browser.open(process.env.SINGLE, CLIENT.width, CLIENT.height, 1,
                                  {script: RECORD_PUTS});
  await page.waitFor(canvasWidth(1), 'the canvas at 1');
  await checkLayout(page, 1);
  await page.click(...START);
  let tick = await runOn(page, 1, ref, 0, 20);  // past the first contact, at tick 17
  for (const scale of [1.5, 1.1, 2, 1.25]) {
    const ratio = await zoom(page, scale);
    await checkLayout(page, ratio);
    tick = await runOn(page, ratio, ref, tick);
    if (scale === 1.5) fs.writeFileSync(path.join(shotDir, 'zoom-150.png'), lastShot().png);
  }
  await page.click(...STOP);
  page.expectCleanConsole('while zooming');
}

// A screen of its own ratio, not the protocol's: Chromium started with a device scale factor,
// the page opened without an override (a factor of 0).
async function checkScreen() {
  const browser = await Browser.launch(['--force-device-scale-factor=1.1']);
  try {
    const page = await browser.open(process.env.SINGLE, CLIENT.width, CLIENT.height, 0);
    const ratio = await page.evaluate('devicePixelRatio');
    if (Math.abs(ratio - 1.1) > 1e-6) fail(`on a screen of 1.1 the page sees a ratio of ${ratio}`);
    await page.waitFor(`document.querySelector('canvas') &&
                        document.querySelector('canvas').width === ${Math.floor(FIELD.width * ratio)}`,
                       'the canvas on a screen of 1.1');
    await checkLayout(page, ratio);
    await waitForShot(page, (shot) => fieldAt(shot, ratio, 'the idle field on a screen of 1.1') === IDLE,
                      'the idle field on a screen of 1.1: white in its black frame');
    page.expectCleanConsole('on a screen of 1.1');
  } finally {
    await browser.close();
  }
}

// The canvas's own pixels, device pixels at the page's ratio, as a screenshot is held: read
// through a copy, so that the page's own canvas is never read back.
async function canvasPixels(page) {
  const [width, height, data] = await page.evaluate(`(() => {
    const canvas = document.querySelector('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(canvas, 0, 0);
    const bytes = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return [copy.width, copy.height, btoa(text)]; })()`);
  return {width, height, pixels: Buffer.from(data, 'base64')};
}

// Firefox at its own zoom, the window made as large as a viewport of the program's size
// (the window's chrome is not zoomed, the page's CSS pixels are).
async function zoomFirefox(browser, page, factor) {
  await browser.setZoom(factor);
  // Firefox's ratio is a whole number of its app units (60 a CSS pixel) per device pixel:
  // 1.1 is 60/55, 1.0909.
  await page.waitFor(`Math.abs(devicePixelRatio - 60 / Math.round(60 / ${factor})) < 1e-6`,
                     `the page at a zoom of ${factor}`);
  await page.setViewport(CLIENT.width, CLIENT.height, factor);
  const ratio = await page.evaluate('devicePixelRatio');
  await page.waitFor(`document.querySelector('canvas').width === ${Math.floor(FIELD.width * ratio)}`,
                     `the canvas ${Math.floor(FIELD.width * ratio)} device pixels wide at ${factor}`);
  return ratio;
}

async function runFirefox() {
  const browser = await launch('firefox');
  try {
    const ref = reference(DEFAULTS);
    const page = await browser.open(process.env.SINGLE, CLIENT.width, CLIENT.height);
    await page.waitFor(`document.querySelector('canvas') && document.querySelector('canvas').width === ${FIELD.width}`,
                       'the canvas at 1');
    let ratio = await zoomFirefox(browser, page, 1.25);
    await checkLayout(page, ratio);
    if (fieldAt(await canvasPixels(page), ratio, `the idle field at ${ratio}`) !== IDLE) {
      fail(`the idle field at ${ratio} is not white in its black frame`);
    }
    await page.click(...START);
    let tick = 0;
    for (const factor of [1.5, 1.1, 2, 1.25]) {
      ratio = await zoomFirefox(browser, page, factor);
      await checkLayout(page, ratio);
      const before = tick;
      for (const end = Date.now() + 20000; tick <= before + 3;) {
        const k = tickAt(await canvasPixels(page), ratio, ref, `the running field at ${ratio}`);
        if (k < tick) fail(`at ${ratio} the run went back from tick ${tick} to ${k}`);
        tick = k;
        if (Date.now() > end) fail(`the run did not pass tick ${before + 3} at ${ratio}`);
      }
    }
    await page.click(...STOP);
    await page.expectCleanConsole('while zooming');
    console.log('zoom in Firefox: passed');
  } finally {
    await browser.close();
  }
}

(async () => {
  fs.mkdirSync(shotDir, {recursive: true});
  if (process.argv[3] === 'firefox') {
    try {
      await runFirefox();
    } catch (error) {
      console.error(`zoom in Firefox: ${error.message}`);
      process.exitCode = 1;
    }
    return;
  }
  const browser = await Browser.launch();
  try {
    await run(browser);
    await checkScreen();
    console.log('zoom: passed');
  } catch (error) {
    if (lastShot()) fs.writeFileSync(path.join(shotDir, 'failed.png'), lastShot().png);
    console.error(`zoom: ${error.message}`);
    console.error(browser.log());
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
})();
