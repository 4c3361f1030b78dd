// End-to-end run of the page in a browser engine (Debian's Chromium, headless, by default;
// Firefox ESR headless, or WebKitGTK's MiniBrowser under an Xvfb of its own), at 675 × 465 CSS
// pixels, one device pixel each: what the desktop's end-to-end test checks, on the page's
// screenshots. Every screenshot of the field must equal, pixel for pixel, the field of the
// core's trajectory k ticks after Start for some k (tests/web/field_reference: every trail dot
// and both discs). Paused, "." and "," step the field a tick forward and back.
// The single file is opened from file://, as it is mailed or put on a USB stick.
//
// usage: PAGE=file://... SINGLE=file://... REFERENCE=field_reference.js node page_run.js SHOT_DIR [en|de]
//        [chromium|firefox|webkit]
// Leaves SHOT_DIR/page-after-run.png, and on a failure the last screenshot as failed.png. With
// a language, the browser asks for it (docs/web-page-de.png is the German page's picture).
// Chromium's run also checks what only its DevTools protocol can do here: a hidden page, device
// scale factors, narrow windows and a phone's viewport.
'use strict';

const fs = require('fs');
const path = require('path');
const {ENGINES, launch} = require('./engines.js');
const {CLIENT, DEFAULTS, FIELD, PANEL_LEFT, START, STOP, WEITER, WINDOW_AREA_SCROLL, fail, isBlack, isRed, isWhite,
       lastShot, pixel, redBox, reference, shoot, spinEditAt, tickOf, waitForShot,
       waitForStill} = require('./page_support.js');

// The button under a point, an expression for the page: a disabled one lets the mouse through,
// so document.elementFromPoint does not find it.
const buttonAt = ([x, y]) => `[...document.querySelectorAll('#page button')].find((b) => {
    const r = b.getBoundingClientRect(); return ${x} >= r.left && ${x} < r.right && ${y} >= r.top && ${y} < r.bottom; })`;
const BALL1_X = spinEditAt(24);
const BALL1_Y = spinEditAt(48);

const args = process.argv.slice(2);
const engine = args.find((a) => ENGINES.includes(a)) || 'chromium';
const language = args.find((a) => ['en', 'de'].includes(a));
const shotDir = args.find((a) => a !== engine && a !== language) || '.';

function checkIdle(shot) {
  if (shot.width !== CLIENT.width || shot.height !== CLIENT.height) {
    fail(`page is ${shot.width}x${shot.height}, expected ${CLIENT.width}x${CLIENT.height}`);
  }
  let red = 0, stray = 0;
  for (let y = 0; y < FIELD.height; ++y) {
    for (let x = 0; x < FIELD.width; ++x) {
      const p = pixel(shot, x, y);
      if (isRed(p)) ++red;
      const inside = x >= 5 && y >= 5 && x < FIELD.width - 5 && y < FIELD.height - 5;
      if (inside && !isWhite(p)) ++stray;
      if (!inside && !isBlack(p)) fail(`idle field: frame pixel ${x},${y} is ${p}, not black`);
    }
  }
  if (red !== 0) fail(`idle field shows ${red} red pixels; no ball should be drawn before Start`);
  if (stray !== 0) fail(`idle field has ${stray} non-white pixels inside its frame`);
}

// The window's area fits a window of the program's size: nothing to scroll in it; the links
// below it are the page's own.
async function checkFits(page) {
  const size = await page.evaluate(WINDOW_AREA_SCROLL);
  if (size[0] !== CLIENT.width || size[1] !== CLIENT.height) {
    fail(`the page is ${size[0]}x${size[1]} to scroll in a window of ${CLIENT.width}x${CLIENT.height}`);
  }
}

// The hash of the field's own pixels, read from its canvas (which a hidden page cannot
// screenshot) as fieldHash hashes a screenshot: a function for the page, as its source.
const CANVAS_HASH = `() => {
    // A copy to read, so that the page's own canvas is never read back.
    const copy = document.createElement('canvas');
    copy.width = ${FIELD.width};
    copy.height = ${FIELD.height};
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(document.querySelector('canvas'), 0, 0);
    const data = context.getImageData(0, 0, ${FIELD.width}, ${FIELD.height}).data;
    let hash = 2166136261;
    for (let i = 0; i < data.length; i += 4) {
      for (let c = 0; c < 3; ++c) hash = Math.imul(hash ^ data[i + c], 16777619) >>> 0;
    }
    return hash.toString(16).padStart(8, '0'); }`;

// The k of a hash of the canvas; by default of the canvas now.
async function canvasTick(page, ref, hashExpression = `(${CANVAS_HASH})()`) {
  const k = ref.byHash.get(await page.evaluate(hashExpression));
  if (k === undefined) fail('the canvas matches no tick of the core\'s trajectory');
  return k;
}

async function valueOf(page, point) {
  return page.evaluate(`document.elementFromPoint(${point[0]}, ${point[1]}).value`);
}

// Clicks into a spin edit and replaces its text by `text` (selecting all first).
async function typeInto(page, point, text) {
  await page.click(...point);
  await page.waitFor(`document.activeElement === document.elementFromPoint(${point[0]}, ${point[1]})`,
                     `the focus in the spin edit at ${point}`);
  await page.selectAll();
  if (text === '') await page.key('Delete');
  else await page.type(text);
}

// The same, then leaves by Tab.
async function retype(page, point, text) {
  await typeInto(page, point, text);
  await page.key('Tab');
}

// A click on what takes no focus changes nothing, as on the desktop: the focus stays in the
// spin edit, whose 900 is not clamped yet.
async function checkClicksThatTakeNoFocus(page) {
  await typeInto(page, BALL1_X, '900');
  if (!(await page.evaluate(`${buttonAt(WEITER)}.disabled`))) fail('weiter is enabled before Start');
  for (const [what, point] of [['the disabled weiter', WEITER], ['the field', [280, 232]],
                               ['the panel beside the buttons', [PANEL_LEFT + 8, 350]]]) {
    await page.click(...point);
    await new Promise((r) => setTimeout(r, 100));
    const after = await page.evaluate(`[document.activeElement === document.elementFromPoint(${BALL1_X}),
                                         document.elementFromPoint(${BALL1_X}).value]`);
    if (!after[0]) fail(`a click on ${what} moved the focus out of ball 1 x`);
    if (after[1] !== '900') fail(`a click on ${what} made ball 1 x "${after[1]}", not "900"`);
  }
  await retype(page, BALL1_X, String(DEFAULTS[0]));
}

// A hidden page holds the run, and shows the same tick when it comes back, from where the run
// goes on along the same trajectory. Another tab in front hides it.
async function checkHidden(browser, page, ref) {
  const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
  await page.waitFor("document.visibilityState === 'hidden'", 'the page hidden behind another tab');
  const hidden = await canvasTick(page, ref);
  await new Promise((r) => setTimeout(r, 500));
  const held = await canvasTick(page, ref);
  if (held !== hidden) fail(`the hidden page went on from tick ${hidden} to ${held}`);
  // The field as the page comes back, read in the event that shows it: after the page's own
  // listener has let the timer go again, before that timer's first tick. Read later, a busy
  // machine may already have run that tick.
  await page.evaluate(`document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') window.shownHash = (${CANVAS_HASH})(); })`);
  await browser.send('Target.closeTarget', {targetId});
  await browser.send('Target.activateTarget', {targetId: page.targetId});
  await page.waitFor("window.shownHash !== undefined", 'the page shown again');
  const shown = await canvasTick(page, ref, 'window.shownHash');
  if (shown !== held) fail(`the page came back at tick ${shown}, after ${held} when hidden`);
  await waitForShot(page, (s) => {
    const k = tickOf(s, ref);
    if (k === undefined) fail(`field after the page came back matches no tick: ${redBox(s)}`);
    return k > held + 5 ? k : undefined;
  }, `the run going on past tick ${held + 5} after the page came back`);
}

async function run(browser) {
  const page = await browser.open(process.env.SINGLE, CLIENT.width, CLIENT.height);
  const ref = reference(DEFAULTS);

  // The idle field in its frame, once the page has painted it.
  const idle = await waitForShot(page, (s) => isBlack(pixel(s, 2, 2)) && isWhite(pixel(s, 280, 232)),
                                 'the field painted: black frame, white inside');
  checkIdle(idle.shot);
  await checkFits(page);
  if ((await page.evaluate('document.title')) !== 'Simulationsfeld') fail('the title is not Simulationsfeld');
  await checkClicksThatTakeNoFocus(page);

  // Start: every screenshot while running is the reference field of some tick.
  await page.click(...START);
  const running = await waitForShot(page, (s) => {
    const k = tickOf(s, ref);
    if (k === undefined) fail(`running field matches no tick of the core's trajectory: ${redBox(s)}`);
    return k >= 20 ? k : undefined;  // past the first contact, at tick 17
  }, 'the run past its first contact (tick 20)');
  if (engine === 'chromium') await checkHidden(browser, page, ref);

  // Stop: the field holds still, at a tick at least as late.
  await page.click(...STOP);
  const stopped = await waitForStill(page, ref, 'the field still after Stop');
  if (stopped < running.result) fail(`stopped at tick ${stopped}, before ${running.result}`);
  if (await page.evaluate(`${buttonAt(WEITER)}.disabled`)) fail('weiter is disabled after Stop');
  await new Promise((r) => setTimeout(r, 300));
  const later = tickOf(await shoot(page), ref);
  if (later !== stopped) fail(`the field moved from tick ${stopped} to ${later} while stopped`);

  // Paused, three "." are the next three ticks of the core's trajectory, and three "," give
  // the field of the pause back, pixel for pixel, in every engine.
  for (let i = 0; i < 3; ++i) await page.key('.', 'Period', 190);
  const forward = await waitForStill(page, ref, 'the field still after three "."');
  if (forward !== stopped + 3) fail(`three "." from tick ${stopped} gave tick ${forward}`);
  for (let i = 0; i < 3; ++i) await page.key(',', 'Comma', 188);
  const back = await waitForStill(page, ref, 'the field still after three ","');
  if (back !== stopped) fail(`three "," from tick ${forward} gave tick ${back}, not ${stopped}`);

  // weiter: the run goes on from where it stopped; weiter is disabled again.
  await page.click(...WEITER);
  await waitForShot(page, (s) => {
    const k = tickOf(s, ref);
    if (k === undefined) fail(`field after weiter matches no tick: ${redBox(s)}`);
    return k > stopped + 5 ? k : undefined;
  }, `the run going on past tick ${stopped + 5} after weiter`);
  if (!(await page.evaluate(`${buttonAt(WEITER)}.disabled`))) fail('weiter is enabled while running');
  await page.click(...STOP);
  await waitForStill(page, ref, 'the field still after the second Stop');
  fs.writeFileSync(path.join(shotDir, 'page-after-run.png'), lastShot().png);

  // A value beyond the range is clamped when the focus leaves; an emptied spin edit stays
  // empty and reads as its minimum.
  await retype(page, BALL1_X, '900');
  const clamped = await valueOf(page, BALL1_X);
  if (clamped !== '521') fail(`ball 1 x holds "${clamped}" after 900 and Tab, expected "521"`);
  await retype(page, BALL1_Y, '');
  const emptied = await valueOf(page, BALL1_Y);
  if (emptied !== '') fail(`ball 1 y holds "${emptied}" after emptying it and Tab, expected ""`);

  // Start from those values: x 521, y its minimum 0.
  const edited = reference([521, 0, ...DEFAULTS.slice(2)]);
  await page.click(...START);
  await waitForShot(page, (s) => {
    const k = tickOf(s, edited);
    if (k === undefined) fail(`field after the new Start matches no tick from x 521, y 0: ${redBox(s)}`);
    return k >= 5 ? k : undefined;
  }, 'the run from x 521, y 0 at tick 5');
  await page.click(...STOP);
  await waitForStill(page, edited, 'the field still after the last Stop');

  // The arrows and the Up and Down keys step by 1: ball 2's radius, 16.
  const radius = spinEditAt(264);
  await page.click(PANEL_LEFT + 32 + 57 - 7, 264 + 5);  // the up arrow, at the right edge
  await page.waitFor(`document.elementFromPoint(${radius}).value === '17'`, 'radius 17 after the up arrow');
  await page.key('ArrowDown');
  await page.key('ArrowDown');
  await page.waitFor(`document.elementFromPoint(${radius}).value === '15'`, 'radius 15 after Down twice');
  await page.expectCleanConsole('during the run');
}

// A window narrower than the page shows it from its left edge: the focus in ball 1 x at the
// start does not scroll it. A phone's browser shows the whole window across its width, and a
// pinch still zooms in.
async function checkNarrow(browser) {
  const narrow = await browser.open(process.env.SINGLE, 360, CLIENT.height);
  await narrow.waitFor(`document.activeElement === document.querySelector('input')`, 'the focus in ball 1 x');
  const scrolled = await narrow.evaluate('[window.scrollX, window.scrollY]');
  if (scrolled[0] !== 0 || scrolled[1] !== 0) fail(`a window 360 wide opens the page scrolled to ${scrolled}`);
  await browser.send('Target.closeTarget', {targetId: narrow.targetId});

  const phone = await browser.open(process.env.SINGLE, 360, 640, 3, {mobile: true});
  await phone.waitFor(`document.activeElement === document.querySelector('input')`, 'the focus in ball 1 x on a phone');
  // The page's own viewport is the window's width, so that nothing sticks out of it and no
  // browser has to guess a zoom that shows it all.
  const layout = await phone.evaluate('document.documentElement.clientWidth');
  if (layout !== CLIENT.width) fail(`a phone's layout viewport is ${layout} wide, not ${CLIENT.width}`);
  const shown = await phone.evaluate('[visualViewport.width, visualViewport.pageLeft, visualViewport.scale]');
  if (Math.abs(shown[0] - CLIENT.width) > 0.5 || shown[1] !== 0) {
    fail(`a phone 360 wide shows ${shown[0]} CSS pixels from ${shown[1]}, not the whole ${CLIENT.width}`);
  }
  await phone.send('Input.synthesizePinchGesture', {x: 180, y: 200, scaleFactor: 2});
  const zoomed = await phone.evaluate('visualViewport.scale');
  if (!(zoomed > shown[2] * 1.5)) fail(`a pinch on a phone zoomed from ${shown[2]} to ${zoomed}`);
  phone.expectCleanConsole('on a narrow screen');
  await browser.send('Target.closeTarget', {targetId: phone.targetId});
}

(async () => {
  fs.mkdirSync(shotDir, {recursive: true});
  const browser = await launch(engine, language);
  try {
    await run(browser);
    if (engine === 'chromium') await checkNarrow(browser);
    console.log(`page run in ${browser.name}: passed; screenshot ${path.join(shotDir, 'page-after-run.png')}`);
  } catch (error) {
    if (lastShot()) fs.writeFileSync(path.join(shotDir, 'failed.png'), lastShot().png);
    console.error(`page run in ${browser.name}: ${error.message}`);
    console.error(browser.log());
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
})();
