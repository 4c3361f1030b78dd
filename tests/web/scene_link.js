// The page's link to the scene on the screen:
// - in Chromium, below the window after the other links, its address the page's own with the
//   spin edits' values (?ball1=...&ball2=..., nothing else of the address it was opened with),
//   followed as the values change by typing, leaving (the clamp), the Up key and Start, each
//   value as Start reads it;
// - the link, opened there and in Firefox ESR (tests/web/engines.js), fills the same spin
//   edits and, Started, stopped and stepped to the same tick, gives the same field, pixel for
//   pixel, and that field is the core's (tests/web/field_reference).
//
// usage: SINGLE=file://... REFERENCE=... node scene_link.js
'use strict';

const {launch} = require('./engines.js');
const {CLIENT, FIELD, START, STOP, fail, pixel, redBox, reference, spinEditAt, tickOf, waitForShot,
       waitForStill} = require('./page_support.js');

const SPIN_EDIT_TOPS = [24, 48, 72, 96, 120, 168, 192, 216, 240, 264];
const OPENED = [100, 200, 10, 0, 30, 450, 200, -10, 0, 30];
const query = (v) => `ball1=${v.slice(0, 5).join(',')}&ball2=${v.slice(5).join(',')}`;

// Each change to the spin edits, and the values the link then carries. 900 is held to 477
// while still typed, and the emptied velocity is its minimum, as Start reads them.
const CHANGES = [
  ['type 250 into ball 1 x, then Tab', [250, 200, 10, 0, 30, 450, 200, -10, 0, 30],
   async (page) => { await typeInto(page, 0, '250'); await page.key('Tab'); }],
  ['type 900 into ball 1 y', [250, 477, 10, 0, 30, 450, 200, -10, 0, 30],
   async (page) => typeInto(page, 1, '900')],
  ['Tab out of it', [250, 477, 10, 0, 30, 450, 200, -10, 0, 30], async (page) => page.key('Tab')],
  ['Up in ball 2 vy', [250, 477, 10, 0, 30, 450, 200, -10, 1, 30], async (page) => {
    await typeInto(page, 8, '0');
    await page.key('ArrowUp');
  }],
  ['empty ball 2 vx', [250, 477, 10, 0, 30, 450, 200, -20, 1, 30], async (page) => typeInto(page, 7, '')],
  ['ball 1 y 150 and r 12, Start', [250, 150, 10, 0, 12, 450, 200, -20, 1, 30], async (page) => {
    await typeInto(page, 1, '150');
    await typeInto(page, 4, '12');
    await page.click(...START);
  }],
];

async function formShown(page) {
  await page.waitFor("document.querySelector('main') && getComputedStyle(document.querySelector('main')).visibility === 'visible'",
                     'the form shown');
}

async function typeInto(page, index, text) {
  const [x, y] = spinEditAt(SPIN_EDIT_TOPS[index]);
  await page.click(x, y);
  await page.waitFor(`document.activeElement === document.elementFromPoint(${x}, ${y})`, `the focus in spin edit ${index}`);
  await page.selectAll();
  if (text === '') await page.key('Delete');
  else await page.type(text);
}

async function spinEditValues(page) {
  const points = SPIN_EDIT_TOPS.map(spinEditAt);
  return page.evaluate(`${JSON.stringify(points)}.map(([x, y]) => document.elementFromPoint(x, y).value)`);
}

function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

// The link below the window, after the record's and the picture's, follows every change.
async function checkLink(browser) {
  const page = await browser.open(`${process.env.SINGLE}?${query(OPENED)}&record&picture`,
                                  CLIENT.width, CLIENT.height);
  await formShown(page);
  const [text, top, order] = await page.evaluate(`(() => { const link = document.getElementById('scene');
      return [link.textContent, link.getBoundingClientRect().top,
              [...document.querySelectorAll('#page a')].map((a) => a.id)]; })()`);
  expectEqual([text, order], ['Link to this scene', ['record', 'picture', 'scene']], 'the link');
  if (top < CLIENT.height) fail(`the link's top is at ${top}, inside the window's area`);
  const href = () => page.evaluate("document.getElementById('scene').href");
  expectEqual(await href(), `${process.env.SINGLE}?${query(OPENED)}`, 'the link as the page opens');
  for (const [what, values, change] of CHANGES) {
    await change(page);
    expectEqual(await href(), `${process.env.SINGLE}?${query(values)}`, `the link after "${what}"`);
  }
  await page.expectCleanConsole('while the spin edits change');
  return CHANGES[CHANGES.length - 1][1];
}

// The link opened in `browser`, Started and stopped past the first contact: the tick it holds.
async function runTo(browser, url, values, ref) {
  const page = await browser.open(url, CLIENT.width, CLIENT.height);
  await formShown(page);
  expectEqual(await spinEditValues(page), values.map(String), `${browser.name}: the spin edits from the link`);
  await page.click(...START);
  await waitForShot(page, (s) => {
    const k = tickOf(s, ref);
    if (k === undefined) fail(`${browser.name}: the field matches no tick of the core's: ${redBox(s)}`);
    return k >= 20 ? k : undefined;
  }, `${browser.name}: the run past tick 20`);
  await page.click(...STOP);  // the focus on Stop, where "." steps
  return {page, tick: await waitForStill(page, ref, `${browser.name}: the field still after Stop`)};
}

// Steps the paused page to `tick` with "." and returns its screenshot there.
async function stepTo(name, run, tick, ref) {
  for (let k = run.tick; k < tick; ++k) await run.page.key('.', 'Period', 190);
  expectEqual(await waitForStill(run.page, ref, `${name}: the field after the steps`), tick, `${name}: the tick stepped to`);
  await run.page.expectCleanConsole('during the run');
  return (await waitForShot(run.page, () => true, 'a screenshot')).shot;
}

(async () => {
  const browsers = [];
  try {
    const chromium = await launch('chromium', 'en');
    browsers.push(chromium);
    const values = await checkLink(chromium);
    const url = `${process.env.SINGLE}?${query(values)}`;
    const ref = reference(values, 200);
    const firefox = await launch('firefox', 'en');
    browsers.push(firefox);
    const first = await runTo(chromium, url, values, ref);
    const second = await runTo(firefox, url, values, ref);
    const tick = Math.max(first.tick, second.tick) + 2;
    const shots = [await stepTo(chromium.name, first, tick, ref), await stepTo(firefox.name, second, tick, ref)];
    let differ = 0;
    for (let y = 0; y < FIELD.height; ++y) {
      for (let x = 0; x < FIELD.width; ++x) {
        if (pixel(shots[0], x, y).join() !== pixel(shots[1], x, y).join()) ++differ;
      }
    }
    if (differ !== 0) fail(`at tick ${tick} ${differ} of the field's pixels differ between the engines`);
    console.log(`scene link: passed; ${url} gives the same field at tick ${tick} in both engines`);
  } catch (error) {
    console.error(`scene link: ${error.message}`);
    for (const browser of browsers) console.error(browser.log());
    process.exitCode = 1;
  } finally {
    for (const browser of browsers) await browser.close();
  }
})();
