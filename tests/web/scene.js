// Scenes in the page's address and the run's record, in Debian's Chromium, headless:
// - "?ball1=...&ball2=...&start" fills the spin edits and runs, without a click, the core's
//   trajectory from those values (tests/web/field_reference), from file:// and from a server;
// - a wrong value gets the command line's message in the error box, in the browser's
//   language, and the page opens with the window's own values, not running;
// - "&record" adds a link below the window, after its controls in the tab order, that
//   downloads run.csv: byte for byte the core's record of the ticks run so far
//   (tests/web/record_reference), through Stop and weiter, and a new one after a new Start,
//   in the form of the page's language (the international one in English, the German one in
//   German) or the one "&record-form=" names. Without it the page has no record's link, only
//   the scene's, which is always there;
// - "&slow=4" runs about 10 ticks in 2 s (read loosely from screenshots), and while paused
//   "." steps one tick forward and "," one back, the field pixel for pixel the core's, and a
//   bad slow gets --slow's message.
//
// usage: SINGLE=file://... PAGE_DIR=... REFERENCE=... RECORD_REFERENCE=... node scene.js
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser, languageArgs} = require('./cdp.js');
const {CLIENT, DEFAULTS, START, STOP, WEITER, fail, fieldHash, reference, redBox, serve, spinEditAt, tickOf,
       waitForShot, waitForStill} = require('./page_support.js');

// A central collision, with the values of the desktop's example.
const SCENE = [100, 200, 10, 0, 30, 450, 200, -10, 0, 30];
const SCENE_QUERY = 'ball1=100,200,10,0,30&ball2=450,200,-10,0,30';
const SPIN_EDIT_TOPS = [24, 48, 72, 96, 120, 168, 192, 216, 240, 264];

// The record's link by language: its accessible name is its text.
const LINK_NAMES = {
  en: "Download this run's record (run.csv)",
  de: 'Aufzeichnung dieses Laufs herunterladen (run.csv)',
};

// Wrong values: the query, and the error box's message in each language. The balls are read
// in the command line's order, so ball 1's error is the one said.
const ERRORS = [
  ['ball1=900,200,10,0,30&start',
   {en: '--ball1: x 900 is outside 0..521', de: '--ball1: x 900 liegt außerhalb von 0..521'}],
  ['ball2=1,2,3&ball1=100,200,10,0,30&start',
   {en: '--ball2: "1,2,3" is not five integers X,Y,VX,VY,R (x 0..521, y 0..477, vx -20..20, ' +
        'vy -20..20, r 1..100)',
    de: '--ball2: „1,2,3“ sind keine fünf ganzen Zahlen X,Y,VX,VY,R (x 0..521, y 0..477, ' +
        'vx -20..20, vy -20..20, r 1..100)'}],
  ['ball2=400,190,-8,0,16&ball1=1,2,3,4,%C3%BCber&start',
   {en: '--ball1: r "über" is not an integer in 1..100',
    de: '--ball1: r „über“ ist keine ganze Zahl im Bereich 1..100'}],
  // An U+202E would show the rest of the message backwards: it is shown as an escape.
  ['slow=21&start',
   {en: '--slow: 21 is outside 1..20', de: '--slow: 21 liegt außerhalb von 1..20'}],
  ['ball1=1%E2%80%AE2,2,3,4,5',
   {en: '--ball1: x "1\\u202E2" is not an integer in 0..521',
    de: '--ball1: x „1\\u202E2“ ist keine ganze Zahl im Bereich 0..521'}],
];

// The values the spin edits hold, in the order of SCENE.
async function spinEditValues(page) {
  const points = SPIN_EDIT_TOPS.map(spinEditAt);
  return page.evaluate(`${JSON.stringify(points)}.map(([x, y]) => Number(document.elementFromPoint(x, y).value))`);
}

function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

async function formShown(page) {
  await page.waitFor("document.querySelector('main') && getComputedStyle(document.querySelector('main')).visibility === 'visible'",
                     'the form shown');
}

// The scene of `url` runs at once, on the core's trajectory from SCENE, past the collision at
// tick 15; the page has no record's link, and with "&picture" the picture's link.
async function checkSceneRuns(browser, url) {
  const page = await browser.open(url, CLIENT.width, CLIENT.height);
  await formShown(page);
  expectEqual(await spinEditValues(page), SCENE, `${url}: the spin edits`);
  const ref = reference(SCENE, 200);
  await waitForShot(page, (s) => {
    const k = tickOf(s, ref);
    if (k === undefined) fail(`${url}: the field matches no tick of the scene's trajectory: ${redBox(s)}`);
    return k >= 20 ? k : undefined;
  }, `${url}: the scene's run past tick 20`);
  if (url.includes('&picture')) await checkPictureLink(page, url);
  // The scene's link, always there: the scene, written plainly, and nothing else of the address.
  expectEqual(await page.evaluate("[[...document.querySelectorAll('a')].map((a) => a.id), document.getElementById('scene').href]"),
              [url.includes('&picture') ? ['picture', 'scene'] : ['scene'], `${url.split('?')[0]}?${SCENE_QUERY}`],
              `${url}: the links`);
  await browser.send('Target.closeTarget', {targetId: page.targetId});
}

// The picture's link of "&picture": the browser's own decoder reads its PNG as the field at the
// window's size, white inside the black frame, with the red of the discs.
async function checkPictureLink(page, url) {
  const got = await page.evaluate(`(async () => {
    const link = document.getElementById('picture');
    if (link === null) return 'no link';
    link.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true}));
    const blob = await (await fetch(link.href)).blob();
    const image = await createImageBitmap(blob);
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let red = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 255 && data[i + 1] === 0 && data[i + 2] === 0) ++red;
    }
    return [link.download, link.textContent, image.width, image.height, Array.from(data.slice(0, 3)),
            Array.from(data.slice((10 * image.width + 10) * 4, (10 * image.width + 10) * 4 + 3)), red > 100];
  })()`);
  expectEqual(got, ['field.png', 'Download the field as a picture (field.png)', 560, 465, [0, 0, 0],
                    [255, 255, 255], true], `${url}: the picture's link`);
}

async function checkError(browser, language, query, message) {
  const page = await browser.open(`${process.env.SINGLE}?${query}`, CLIENT.width, CLIENT.height);
  await page.waitFor("document.getElementById('error').open", `${query}: the error box`);
  expectEqual(await page.evaluate("document.getElementById('error-message').textContent"), message,
              `${query} (${language}): the error box's message`);
  // Once the box is closed: no value of the scene is used and nothing runs, the field stays
  // idle, without balls.
  await page.evaluate("document.getElementById('error-ok').click()");
  await page.waitFor("!document.getElementById('error').open", `${query}: the error box closed`);
  expectEqual(await spinEditValues(page), DEFAULTS, `${query}: the spin edits`);
  await new Promise((r) => setTimeout(r, 300));
  const {shot} = await waitForShot(page, () => true, 'a screenshot');
  if (!redBox(shot).startsWith('0 red')) fail(`${query}: the field is not idle: ${redBox(shot)}`);
  await browser.send('Target.closeTarget', {targetId: page.targetId});
}

// The accessible node of the record's link: its role, name and whether it is disabled.
async function linkNode(page) {
  const {nodes} = await page.send('Accessibility.getFullAXTree');
  const link = nodes.find((n) => !n.ignored && n.role && n.role.value === 'link');
  if (!link) fail('no link in the accessibility tree');
  const disabled = (link.properties || []).some((p) => p.name === 'disabled' && p.value.value);
  return {name: link.name ? link.name.value : '', disabled};
}

// The downloads of the page's browser, into `dir`: the next one's suggested name and bytes.
async function download(browser, page, dir) {
  // Both awaited from before the key: the end of a small download can come in the same read
  // of the pipe as its beginning, before a listener set up after the beginning would hear it.
  const begun = browser.waitForEvent('Browser.downloadWillBegin', undefined);
  const completed = browser.waitForEvent('Browser.downloadProgress', undefined,
                                         (p) => p.state === 'completed');
  // The keyboard's way: Enter on the focused link.
  await page.evaluate("document.getElementById('record').focus()");
  await page.key('Enter', 'Enter', 13, '\r');
  const {guid, suggestedFilename} = await begun;
  const done = await completed;
  if (done.guid !== guid) fail(`download ${done.guid} completed, not ${guid}`);
  return {name: suggestedFilename, bytes: fs.readFileSync(path.join(dir, guid))};
}

// The download after a stop at `tick` is the core's record of ticks 0 .. tick in `form`.
async function checkRecord(browser, page, dir, tick, what, form = 'international') {
  const {name, bytes} = await download(browser, page, dir);
  expectEqual(name, 'run.csv', `${what}: the download's name`);
  const expected = execFileSync(process.execPath, ['--no-experimental-fetch',
                                                   process.env.RECORD_REFERENCE, form, String(tick),
                                                   ...SCENE.map(String)]);
  if (!bytes.equals(expected)) {
    const got = bytes.toString().split('\r\n'), want = expected.toString().split('\r\n');
    const line = got.findIndex((l, i) => l !== want[i]);
    fail(`${what}: the record of ${got.length - 2} rows after the header differs from the core's ` +
         `of ticks 0..${tick} at line ${line + 1}: "${got[line]}", expected "${want[line]}"`);
  }
}

// The page of the scene with its record's link, before the first Start: there is no record
// yet, and the link is disabled, out of the tab order, with its name in the page's language.
async function openRecordPage(browser, language, query = '') {
  // Tall enough for the link below the window: its focus scrolls nothing.
  const page = await browser.open(`${process.env.SINGLE}?${SCENE_QUERY}&record${query}`, CLIENT.width, CLIENT.height + 60);
  await page.send('Accessibility.enable');
  await formShown(page);
  expectEqual(await linkNode(page), {name: LINK_NAMES[language], disabled: true}, `the link before Start (${language})`);
  return page;
}

async function checkRecordLink(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'simulationsfeld-downloads-'));
  try {
    await browser.send('Browser.setDownloadBehavior',
                       {behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true});
    const page = await openRecordPage(browser, 'en');
    const box = await page.evaluate(`(() => { const r = document.getElementById('record').getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom]; })()`);
    if (!(box[1] >= CLIENT.height || box[0] >= CLIENT.width)) fail(`the link at ${box} lies in the window's area`);

    const ref = reference(SCENE, 1200);
    await page.click(...START);
    await waitForShot(page, (s) => {
      const k = tickOf(s, ref);
      if (k === undefined) fail(`the recorded run matches no tick: ${redBox(s)}`);
      return k >= 20 ? k : undefined;
    }, 'the recorded run past tick 20');
    await page.click(...STOP);
    const stopped = await waitForStill(page, ref, 'the field still after Stop');
    expectEqual(await linkNode(page), {name: LINK_NAMES.en, disabled: false}, 'the link after Start');

    // The tab order from the window's first control: the others, then the link, then the
    // scene's link, the page's last.
    await page.evaluate("document.querySelector('main input').focus()");
    const controls = await page.evaluate("document.querySelectorAll('main input:not([disabled]), main button:not([disabled])').length");
    const order = [];
    for (let i = 0; i <= controls + 1; ++i) {
      await page.key('Tab', 'Tab', 9);
      order.push(await page.evaluate(`({record: 'link', scene: 'scene link'})[document.activeElement.id] ||
          (document.activeElement.closest('main') ? 'window' : document.activeElement.tagName)`));
    }
    expectEqual(order, [...Array(controls - 1).fill('window'), 'link', 'scene link', 'BODY'], 'the tab order');

    await checkRecord(browser, page, dir, stopped, 'after Stop');
    // weiter goes on in the same record.
    await page.click(...WEITER);
    await waitForShot(page, (s) => {
      const k = tickOf(s, ref);
      if (k === undefined) fail(`the run after weiter matches no tick: ${redBox(s)}`);
      return k > stopped + 5 ? k : undefined;
    }, `the run past tick ${stopped + 5} after weiter`);
    await page.click(...STOP);
    await checkRecord(browser, page, dir, await waitForStill(page, ref, 'the field still after the second Stop'),
                      'after weiter and Stop');
    // A new Start begins a new record.
    await page.click(...START);
    await waitForShot(page, (s) => tickOf(s, ref) >= 3, 'the new run at tick 3');
    await page.click(...STOP);
    await checkRecord(browser, page, dir, await waitForStill(page, ref, 'the field still after the new run'),
                      'after a new Start');
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// One run and its download in `form`, the page's own or the one `query` asks for.
async function checkRecordForm(browser, language, form, query = '') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'simulationsfeld-downloads-'));
  try {
    await browser.send('Browser.setDownloadBehavior',
                       {behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true});
    const page = await openRecordPage(browser, language, query);
    const ref = reference(SCENE, 200);
    await page.click(...START);
    await waitForShot(page, (s) => tickOf(s, ref) >= 20, `the ${form} record's run past tick 20`);
    await page.click(...STOP);
    await checkRecord(browser, page, dir, await waitForStill(page, ref, 'the field still after Stop'),
                      `the ${form} record in ${language}`, form);
    await browser.send('Target.closeTarget', {targetId: page.targetId});
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// slow=4: a tick every 200 ms, about 10 in 2 s; then, paused, three "." are three ticks of
// the field and three "," give back the field of the pause, pixel for pixel.
async function checkSlowAndSteps(browser) {
  const page = await browser.open(`${process.env.SINGLE}?${SCENE_QUERY}&slow=4&start`, CLIENT.width, CLIENT.height);
  await formShown(page);
  const ref = reference(SCENE, 200);
  const first = await waitForShot(page, (s) => tickOf(s, ref) >= 2 && tickOf(s, ref), 'the slow run at tick 2');
  const begun = Date.now();
  await new Promise((r) => setTimeout(r, 2000));
  const {result: after} = await waitForShot(page, (s) => tickOf(s, ref), 'the slow run after 2 s');
  const ticks = (after - first.result) * 2000 / (Date.now() - begun);
  if (ticks < 6 || ticks > 13) fail(`slow=4 ran ${ticks.toFixed(1)} ticks in 2 s, expected about 10`);
  await page.click(...STOP);  // the focus on Stop, where the keys are steps
  const paused = await waitForStill(page, ref, 'the field still after Stop');
  const pausedHash = fieldHash((await waitForShot(page, () => true, 'a screenshot')).shot);
  const press = async (key, code, keyCode) => {
    for (let i = 0; i < 3; ++i) await page.key(key, code, keyCode, key);
  };
  await press('.', 'Period', 190);
  expectEqual(await waitForStill(page, ref, 'the field after three "."'), paused + 3, 'three "." from the pause');
  await press(',', 'Comma', 188);
  expectEqual(await waitForStill(page, ref, 'the field after three ","'), paused, 'three "," back');
  expectEqual(fieldHash((await waitForShot(page, () => true, 'a screenshot')).shot), pausedHash,
              'the field after three "." and three "," (pixel for pixel)');
  // The numbers: the field's tooltip and the line below the window say the same, the record's
  // names and numbers; the keys' help, naming the steps' keys and the sound's, is a line of text
  // there too.
  const [title, line, keys] = await page.evaluate(`[document.querySelector('main [title]').title,
      document.getElementById('numbers').textContent, document.getElementById('keys').textContent]`);
  expectEqual(line, title.split('\n').join(' | '), 'the numbers line against the tooltip');
  if (!title.startsWith('m1 (MU) 3.375; vx1 (px/tick) ')) fail(`the tooltip: ${title}`);
  if (!['"."', '","', '"m"'].every((key) => keys.includes(key))) fail(`the keys' help: ${keys}`);
  console.log(`slow=4: ${ticks.toFixed(1)} ticks in 2 s; steps from tick ${paused} and back`);
  await browser.send('Target.closeTarget', {targetId: page.targetId});
}

(async () => {
  const server = await serve(process.env.PAGE_DIR);
  const served = `http://127.0.0.1:${server.address().port}/index.html`;
  let browser;
  try {
    browser = await Browser.launch(languageArgs('en'));
    await checkSceneRuns(browser, `${process.env.SINGLE}?${SCENE_QUERY}&start`);
    await checkSceneRuns(browser, `${process.env.SINGLE}?${SCENE_QUERY}&start&picture`);
    // Percent-encoded commas, a name the page does not know, start before the balls.
    await checkSceneRuns(browser, `${served}?start&lang=de&ball1=100%2C200%2C10%2C0%2C30&ball2=450,200,-10,0,30`);
    await checkRecordLink(browser);
    await checkSlowAndSteps(browser);
    await checkRecordForm(browser, 'en', 'de', '&record-form=de');
    for (const [query, messages] of ERRORS) await checkError(browser, 'en', query, messages.en);
    await browser.close();
    browser = await Browser.launch(languageArgs('de'));
    for (const [query, messages] of ERRORS) await checkError(browser, 'de', query, messages.de);
    await checkRecordForm(browser, 'de', 'de');
    await checkRecordForm(browser, 'de', 'international', '&record-form=international');
    console.log('scene: passed');
  } catch (error) {
    console.error(`scene: ${error.message}`);
    if (browser) console.error(browser.log());
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    server.close();
  }
})();
