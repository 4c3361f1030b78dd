// Every control by touch, in Debian's Chromium, headless, with its touch emulation: a touch's
// start and end, from which the browser makes its own tap and click. Start, Stop and weiter
// start, stop and go on, and a disabled one does nothing; a tap anywhere on an arrow steps its
// spin edit by 1 without popping up the on-screen keyboard (no text takes the focus, and the
// one that had it is left and clamped), while a mouse's click still gives the text the focus;
// a tap into a spin edit lets one type; each spin edit asks for the keyboard its range needs.
//
// usage: SINGLE=file://... node touch.js
'use strict';

const {Browser} = require('./cdp.js');
const {CLIENT, PANEL_LEFT, START, STOP, WEITER, fail, spinEditAt} = require('./page_support.js');

// The spin edits by their top in the panel, and the on-screen keyboard each asks for: digits
// where the range has no negative value, else the text keyboard, whose digits have a minus.
const SPIN_EDITS = [
  [24, 'numeric'], [48, 'numeric'], [72, 'text'], [96, 'text'], [120, 'numeric'],
  [168, 'numeric'], [192, 'numeric'], [216, 'text'], [240, 'text'], [264, 'numeric'],
];
const BALL1_X = spinEditAt(24);
const BALL1_Y = spinEditAt(48);
const input = (point) => `document.elementFromPoint(${point[0]}, ${point[1]})`;

// A finger's touch at (x, y) CSS pixels, `radius` wide, lifted at once.
async function tap(page, [x, y], radius = 1) {
  await page.send('Input.dispatchTouchEvent',
                  {type: 'touchStart', touchPoints: [{x, y, radiusX: radius, radiusY: radius, id: 0}]});
  await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// The arrows of the spin edit at `top`: [up, down], each its box in CSS pixels.
async function arrowsAt(page, top) {
  return page.evaluate(`[...${input(spinEditAt(top))}.parentNode.querySelectorAll('span')].map((a) => {
    const r = a.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })`);
}

// The corners and the centre of a box, as whole CSS pixels inside it.
const pointsOf = ([left, top, right, bottom]) => [
  [left, top], [right - 1, top], [left, bottom - 1], [right - 1, bottom - 1],
  [Math.floor((left + right) / 2), Math.floor((top + bottom) / 2)]];

// What has the focus: 'none' for the page's body, else the spin edit's top or the button's text.
async function focusOf(page) {
  return page.evaluate(`(() => { const a = document.activeElement;
    if (!a || a === document.body) return 'none';
    if (a.tagName === 'BUTTON') return a.textContent;
    const tops = ${JSON.stringify(SPIN_EDITS.map(([top]) => spinEditAt(top)))};
    const i = tops.findIndex(([x, y]) => document.elementFromPoint(x, y) === a);
    return i < 0 ? a.tagName : String(${JSON.stringify(SPIN_EDITS.map(([top]) => top))}[i]); })()`);
}

// What of the expected state does not hold yet, or null.
async function stateMismatch(page, what, {focus, values = {}, selected}) {
  const now = await focusOf(page);
  if (focus !== undefined && now !== focus) return `${what}: the focus is on ${now}, not ${focus}`;
  for (const [top, value] of Object.entries(values)) {
    const shown = await page.evaluate(`${input(spinEditAt(Number(top)))}.value`);
    if (shown !== value) return `${what}: the spin edit at ${top} holds "${shown}", not "${value}"`;
  }
  if (selected !== undefined) {
    const all = await page.evaluate(`(() => { const a = document.activeElement;
      return a.selectionStart === 0 && a.selectionEnd === a.value.length; })()`);
    if (all !== selected) return `${what}: the text is ${all ? '' : 'not '}all selected`;
  }
  return null;
}

// The state after a tap: read no sooner than a moment after it (a tap that should change
// nothing has had the time to do harm), then until it holds, for the browser's own tap and
// click may come later on a busy machine.
async function expectState(page, what, expected, timeoutMs = 5000) {
  await new Promise((r) => setTimeout(r, 50));
  const end = Date.now() + timeoutMs;
  for (;;) {
    const mismatch = await stateMismatch(page, what, expected);
    if (mismatch === null) return;
    if (Date.now() > end) fail(mismatch);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Each spin edit asks for the keyboard its range needs, on its text input.
async function checkKeyboards(page) {
  for (const [top, mode] of SPIN_EDITS) {
    const asked = await page.evaluate(`${input(spinEditAt(top))}.getAttribute('inputmode')`);
    if (asked !== mode) fail(`the spin edit at ${top} asks for inputmode "${asked}", not "${mode}"`);
  }
}

// Where the focus goes with a tap on an arrow, into a text and on a button, and with a click.
async function checkFocus(page) {
  await tap(page, BALL1_X);
  await expectState(page, 'a tap into ball 1 x', {focus: '24'});
  await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'a', code: 'KeyA', modifiers: 2,
                                             windowsVirtualKeyCode: 65, commands: ['selectAll']});
  await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'a', code: 'KeyA', modifiers: 2,
                                             windowsVirtualKeyCode: 65});
  await page.send('Input.insertText', {text: '900'});
  const [yUp, yDown] = await arrowsAt(page, 48);
  const centre = (box) => pointsOf(box)[4];
  await tap(page, centre(yUp));
  await expectState(page, 'a tap on ball 1 y\'s up arrow after typing 900 into x',
                    {focus: 'none', values: {24: '521', 48: '211'}});
  await tap(page, centre(yDown));
  await expectState(page, 'a tap on ball 1 y\'s down arrow', {focus: 'none', values: {48: '210'}});
  // Once the text has the focus, it keeps it, and a step selects the value to type over.
  await tap(page, BALL1_Y);
  await expectState(page, 'a tap into ball 1 y', {focus: '48'});
  await tap(page, centre(yUp));
  await expectState(page, 'a tap on the up arrow of the focused ball 1 y',
                    {focus: '48', values: {48: '211'}, selected: true});
  await tap(page, centre(yDown));
  await expectState(page, 'a tap on its down arrow', {focus: '48', values: {48: '210'}, selected: true});
  // The mouse's click on an arrow gives the text the focus, as on the desktop.
  const [vxUp, vxDown] = await arrowsAt(page, 72);
  await page.click(...centre(vxUp));
  await expectState(page, 'a click on ball 1 vx\'s up arrow', {focus: '72', values: {72: '9'}, selected: true});
  await page.click(...centre(vxDown));
  await expectState(page, 'a click on its down arrow', {focus: '72', values: {72: '8'}});
  // A tap into a spin edit and typing there, which a tap on another's arrow leaves and clamps.
  await tap(page, spinEditAt(264));
  await expectState(page, 'a tap into ball 2 r', {focus: '264'});
  await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'End', code: 'End', windowsVirtualKeyCode: 35});
  await page.send('Input.insertText', {text: '0'});
  await expectState(page, 'typing 0 after ball 2 r\'s 16', {focus: '264', values: {264: '160'}});
  await tap(page, centre((await arrowsAt(page, 24))[1]));
  await expectState(page, 'a tap on ball 1 x\'s down arrow after 160 in ball 2 r',
                    {focus: 'none', values: {24: '520', 264: '100'}});
}

// A tap at each corner and the centre of every arrow steps its spin edit by 1, with a point and
// with a finger's width, which the browser matches to the arrow under the touch.
async function checkArrows(page) {
  for (const [i, [top]] of SPIN_EDITS.entries()) {
    const arrows = await arrowsAt(page, top);
    let value = Number(await page.evaluate(`${input(spinEditAt(top))}.value`));
    const radius = i % 2 ? 8 : 1;  // a point and a finger, on every other spin edit (all are alike)
    for (const [arrow, step] of [[arrows[1], -1], [arrows[0], 1]]) {
      for (const point of pointsOf(arrow)) {
        await tap(page, point, radius);
        const after = Number(await page.evaluate(`${input(spinEditAt(top))}.value`));
        if (after !== value + step) {
          fail(`a tap ${radius} wide at ${point} on the ${step > 0 ? 'up' : 'down'} arrow of the spin ` +
               `edit at ${top} made ${value} ${after}`);
        }
        value = after;
      }
    }
  }
}

// Whether the field moves as `running` says: its canvas read again until it changes, or, for
// a field that should stand still, read twice some ticks apart.
async function moving(page, running) {
  const hash = `(() => { const copy = document.createElement('canvas');
    const canvas = document.querySelector('canvas');
    copy.width = canvas.width; copy.height = canvas.height;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    let hash = 2166136261;
    for (let i = 0; i < data.length; i += 4) hash = Math.imul(hash ^ data[i] ^ (data[i + 1] << 8), 16777619) >>> 0;
    return hash; })()`;
  await new Promise((r) => setTimeout(r, 100));  // a tick in flight lands
  const before = await page.evaluate(hash);
  if (!running) {
    await new Promise((r) => setTimeout(r, 300));
    return (await page.evaluate(hash)) !== before;
  }
  for (const end = Date.now() + 5000; Date.now() < end;) {
    await new Promise((r) => setTimeout(r, 50));
    if ((await page.evaluate(hash)) !== before) return true;
  }
  return false;
}

async function expectRun(page, what, running, weiterEnabled) {
  if ((await moving(page, running)) !== running) fail(`${what}: the field is ${running ? 'still' : 'moving'}`);
  const weiter = await page.evaluate(
      `[...document.querySelectorAll('#page button')].find((b) => b.textContent === 'weiter').disabled`);
  if (weiter === weiterEnabled) fail(`${what}: weiter is ${weiter ? 'disabled' : 'enabled'}`);
}

async function checkButtons(page) {
  await tap(page, WEITER);
  await expectRun(page, 'a tap on the disabled weiter before Start', false, false);
  await tap(page, START);
  await expectRun(page, 'a tap on Start', true, false);
  await tap(page, WEITER);
  await expectRun(page, 'a tap on the disabled weiter while running', true, false);
  await tap(page, STOP);
  await expectRun(page, 'a tap on Stop', false, true);
  await tap(page, WEITER);
  await expectRun(page, 'a tap on weiter', true, false);
  await tap(page, STOP);
  await expectRun(page, 'a tap on Stop again', false, true);
}

(async () => {
  const browser = await Browser.launch();
  try {
    // A touch screen of 2 device pixels per CSS pixel, as a tablet's.
    const page = await browser.open(process.env.SINGLE, CLIENT.width, CLIENT.height, 2, {mobile: true});
    await page.waitFor(`document.activeElement === ${input(BALL1_X)}`, 'the focus in ball 1 x');
    await checkKeyboards(page);
    await checkFocus(page);
    await checkArrows(page);
    await checkButtons(page);
    page.expectCleanConsole('while tapping');
    console.log('touch: passed');
  } catch (error) {
    console.error(`touch: ${error.message}`);
    console.error(browser.log());
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
})();
