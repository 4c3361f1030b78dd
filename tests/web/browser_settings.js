// The page in browsers set up unlike the usual: languages it has no translation for or that are
// no language tag at all, and no WebAssembly. Each case is a browser of its own, since both are
// fixed at its start.
//
// - Any list of languages: the page starts, in the first language it has (English when none),
//   with a clean console; the numbers (tests/web/language_page.cpp) are written as the first
//   language writes them, and as plain digits where that is no tag Intl takes ("C", as a
//   browser on a machine without locales reports it), as the desktop writes them in the C
//   locale.
// - No WebAssembly (V8 without its compilers, --jitless, as a browser locked down against JIT
//   runs it): the page's note in the browser's language instead of a grey page.
// - No Web Audio, or an audio output that will not start, with the sound on: the run goes on
//   silently, "m" still switches, and the console says why once, in the page's language.
//
// usage: SINGLE=file://... LANGUAGE_PAGE=file://... node browser_settings.js
'use strict';

const {Browser} = require('./cdp.js');
const {START} = require('./page_support.js');

function fail(message) {
  throw new Error(message);
}

// A browser that reports no language at all, which Chromium's --accept-lang cannot give.
const NO_LANGUAGE = `Object.defineProperty(Navigator.prototype, 'languages', {get: () => Object.freeze([''])});
                     Object.defineProperty(Navigator.prototype, 'language', {get: () => ''});`;

// A browser whose list of languages is empty, with navigator.language still set: that decides.
const GERMAN_BEYOND_AN_EMPTY_LIST = `Object.defineProperty(Navigator.prototype, 'languages', {get: () => Object.freeze([])});
                                     Object.defineProperty(Navigator.prototype, 'language', {get: () => 'de-DE'});`;

const ENGLISH = ['Floating point overflow', 'Floating point underflow'];
const GERMAN = ['Gleitkommaüberlauf', 'Floating point underflow'];
// navigator.languages as the browser reports them, <html lang>, and the language page's
// results after the integer before a language is chosen: 1234567, -20 and two texts.
const LANGUAGE_CASES = [
  {accept: 'C', languages: ['C'], lang: 'en', results: ['1234567', '-20', ...ENGLISH]},
  {accept: 'x-invalid', languages: ['x-invalid'], lang: 'en', results: ['1234567', '-20', ...ENGLISH]},
  {accept: 'fr-FR,es', languages: ['fr-FR', 'es'], lang: 'en',
   results: ['1\u202f234\u202f567', '-20', ...ENGLISH]},
  {accept: 'C,de-DE', languages: ['C', 'de-DE'], lang: 'de', results: ['1234567', '-20', ...GERMAN]},
  // The browser's own locale writes the numbers: headless Chromium's is en-US.
  {script: NO_LANGUAGE, languages: [''], lang: 'en', results: ['1,234,567', '-20', ...ENGLISH]},
  {script: GERMAN_BEYOND_AN_EMPTY_LIST, languages: [], lang: 'de',
   results: ['1.234.567', '-20', ...GERMAN]},
];

// The note without WebAssembly in each of the browser's languages.
const ENGLISH_NOTE = 'This page needs a browser of 2023 or later, with WebAssembly turned on.';
const NO_WASM_CASES = [
  {accept: 'en-GB,de-DE', lang: 'en', note: ENGLISH_NOTE},
  {accept: 'de-DE,en', lang: 'de',
   note: 'Diese Seite braucht einen Browser von 2023 oder später, mit eingeschaltetem WebAssembly.'},
  {accept: 'fr-FR,de-AT', lang: 'de',
   note: 'Diese Seite braucht einen Browser von 2023 oder später, mit eingeschaltetem WebAssembly.'},
  {accept: 'C', lang: 'en', note: ENGLISH_NOTE},
  {script: GERMAN_BEYOND_AN_EMPTY_LIST, lang: 'de',
   note: 'Diese Seite braucht einen Browser von 2023 oder später, mit eingeschaltetem WebAssembly.'},
];

// The page's sound with no Web Audio, and with a context whose start fails.
const NO_WEB_AUDIO = 'delete window.AudioContext;';
const AUDIO_FAILS = `AudioContext.prototype.resume = function() {
                       return Promise.reject(new DOMException('no output', 'NotAllowedError')); };`;
const SOUND_CASES = [
  {script: NO_WEB_AUDIO, accept: 'en-GB', what: 'no Web Audio',
   said: 'warning: cannot play sound: this browser has no Web Audio'},
  {script: NO_WEB_AUDIO, accept: 'de-DE', what: 'no Web Audio, in German',
   said: 'warning: kann keinen Ton abspielen: dieser Browser hat kein Web Audio'},
  {script: AUDIO_FAILS, accept: 'en-GB', what: 'an output that will not start',
   said: "warning: cannot play sound: the browser's audio output did not start"},
];

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

async function withBrowser(args, body) {
  const browser = await Browser.launch(args);
  try {
    await body(browser);
  } catch (error) {
    error.message += `\n${browser.log()}`;
    throw error;
  } finally {
    await browser.close();
  }
}

// What a case's browser reports, for messages.
const languagesOf = (c) => (c.accept !== undefined ? `languages "${c.accept}"`
                            : c.script === NO_LANGUAGE ? 'no language'
                            : 'no list of languages and navigator.language "de-DE"');

async function checkLanguage(c) {
  const what = languagesOf(c);
  await withBrowser(c.accept !== undefined ? [`--accept-lang=${c.accept}`] : [], async (browser) => {
    const page = await browser.open(process.env.SINGLE, 675, 465, 1, {script: c.script});
    const languages = await page.evaluate('navigator.languages');
    if (!same(languages, c.languages)) fail(`${what}: the browser reports ${JSON.stringify(languages)}`);
    await page.waitFor("document.querySelector('#page main') && document.querySelector('#page main').style.visibility === 'visible'",
                       `${what}: the window shown`);
    const lang = await page.evaluate('document.documentElement.lang');
    if (lang !== c.lang) fail(`${what}: the page is in "${lang}", expected "${c.lang}"`);
    await new Promise((r) => setTimeout(r, 200));
    page.expectCleanConsole(`with ${what}`);

    const numbers = await browser.open(process.env.LANGUAGE_PAGE, 200, 100, 1, {script: c.script});
    await numbers.waitFor('document.documentElement.dataset.results !== undefined', `${what}: the language page's results`);
    const results = (await numbers.evaluate('document.documentElement.dataset.results')).split('\n');
    const expected = ['1234567', ...c.results];
    if (!same(results, expected)) {
      fail(`${what}: the language page gives ${JSON.stringify(results)}, expected ${JSON.stringify(expected)}`);
    }
    numbers.expectCleanConsole(`of the language page with ${what}`);
  });
}

async function checkNoWasm(c) {
  const what = `no WebAssembly, ${languagesOf(c)}`;
  const args = ['--js-flags=--jitless', ...(c.accept !== undefined ? [`--accept-lang=${c.accept}`] : [])];
  await withBrowser(args, async (browser) => {
    const page = await browser.open(process.env.SINGLE, 675, 465, 1, {script: c.script});
    if (await page.evaluate("typeof WebAssembly !== 'undefined'")) fail(`${what}: the browser has WebAssembly`);
    await new Promise((r) => setTimeout(r, 300));
    const shown = await page.evaluate(`[...document.querySelectorAll('#no-wasm p')]
        .filter((p) => p.getBoundingClientRect().height > 0).map((p) => [p.lang, p.textContent])`);
    if (!same(shown, [[c.lang, c.note]])) fail(`${what}: the page shows ${JSON.stringify(shown)}, expected the note in "${c.lang}"`);
    const lang = await page.evaluate('document.documentElement.lang');
    if (lang !== c.lang) fail(`${what}: the page is in "${lang}", expected "${c.lang}"`);
    page.expectCleanConsole(`with ${what}`);
  });
}

// A browser with WebAssembly that cannot inflate the single file's module: the same note.
async function checkNoInflate() {
  const what = 'no DecompressionStream';
  await withBrowser(['--accept-lang=de-DE'], async (browser) => {
    const page = await browser.open(process.env.SINGLE, 675, 465, 1, {script: 'delete window.DecompressionStream;'});
    await new Promise((r) => setTimeout(r, 300));
    const shown = await page.evaluate(`[...document.querySelectorAll('#no-wasm p')]
        .filter((p) => p.getBoundingClientRect().height > 0).map((p) => [p.lang, p.textContent])`);
    const note = NO_WASM_CASES[1].note;
    if (!same(shown, [['de', note]])) fail(`${what}: the page shows ${JSON.stringify(shown)}, expected the German note`);
    if (await page.evaluate(`document.querySelectorAll('#page button').length`) !== 0) fail(`${what}: the program started`);
    page.expectCleanConsole(`with ${what}`);
  });
}

// The window's keys wait while the error box is open, as behind the desktop's modal box.
async function checkKeysWaitForTheErrorBox() {
  await withBrowser(['--accept-lang=en-GB'], async (browser) => {
    const page = await browser.open(`${process.env.SINGLE}?slow=0`, 675, 465, 1, {});
    await page.waitFor(`document.getElementById('error').open`, 'the error box of slow=0');
    const status = `document.getElementById('status').textContent`;
    const before = await page.evaluate(status);
    await page.key('m');
    await new Promise((r) => setTimeout(r, 300));
    const after = await page.evaluate(status);
    if (after !== before) fail(`"m" behind the error box was taken: the status went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
  });
}

async function checkSound(c) {
  await withBrowser([`--accept-lang=${c.accept}`], async (browser) => {
    const page = await browser.open(`${process.env.SINGLE}?sound`, 675, 465, 1, {script: c.script});
    await page.waitFor(`document.querySelectorAll('#page button').length === 3`, `${c.what}: the form`);
    await page.click(...START);  // the first gesture
    for (let i = 0; i < 2; ++i) {
      const before = await page.evaluate(`document.getElementById('status').textContent`);
      await page.key('m');
      await page.waitFor(`document.getElementById('status').textContent !== ${JSON.stringify(before)}`,
                         `${c.what}: "m" announced`);
    }
    await new Promise((r) => setTimeout(r, 300));
    if (await page.evaluate(`document.getElementById('error').open`)) fail(`${c.what}: the error box is open`);
    if (!same(page.console, [c.said])) fail(`${c.what}: the console shows ${JSON.stringify(page.console)}, expected ${JSON.stringify([c.said])}`);
  });
}

(async () => {
  try {
    for (const c of SOUND_CASES) await checkSound(c);
    for (const c of LANGUAGE_CASES) await checkLanguage(c);
    for (const c of NO_WASM_CASES) await checkNoWasm(c);
    await checkNoInflate();
    await checkKeysWaitForTheErrorBox();
    console.log('browser settings: passed');
  } catch (error) {
    console.error(`browser settings: ${error.message}`);
    process.exitCode = 1;
  }
})();
