// A floating-point error in a tick of the page: the desktop's message in a modal <dialog>
// titled with the program's name, in the browser's language, one at a time while the timer
// keeps failing, and the page going on once it is closed (the next failing tick shows it
// again).
//
// usage: OVERFLOW_PAGE=file://... node error_box.js en|de
'use strict';

const {Browser, languageArgs} = require('./cdp.js');

const language = process.argv[2];
// The error box's message and its button in each language.
const TEXTS = {
  en: ['Floating point overflow', 'OK'],
  de: ['Gleitkommaüberlauf', 'OK'],
};

function fail(message) {
  throw new Error(message);
}

async function check(page) {
  const state = `(() => { const d = document.getElementById('error');
      return {open: d.open, modal: d.matches(':modal'), count: document.querySelectorAll('dialog[open]').length,
              title: document.getElementById('error-title').textContent,
              message: document.getElementById('error-message').textContent,
              button: document.getElementById('error-ok').textContent}; })()`;
  await page.waitFor("document.getElementById('error').open", 'the error box');
  let box = await page.evaluate(state);
  if (!box.modal) fail('the error box is not modal');
  if (box.title !== 'Simulationsfeld') fail(`the error box is titled "${box.title}"`);
  const [message, button] = TEXTS[language];
  if (box.message !== message) fail(`the error box says "${box.message}", expected "${message}"`);
  if (box.button !== button) fail(`the error box's button says "${box.button}", expected "${button}"`);
  // The focus goes to its button, and the console stays clean (an autofocus in the page from
  // its start would be blocked by the focused spin edit, with a message there).
  if (!(await page.evaluate("document.activeElement === document.getElementById('error-ok')"))) {
    fail('the focus is not on the error box\'s button');
  }
  page.expectCleanConsole('with the error box open');
  // The timer fails every 50 ms: still one box after many ticks.
  await new Promise((r) => setTimeout(r, 500));
  box = await page.evaluate(state);
  if (box.count !== 1) fail(`${box.count} error boxes open`);
  // OK closes it; the page goes on, and the next failing tick opens it again. That is at most
  // 50 ms later: the closing is counted as it happens, not looked for afterwards.
  await page.evaluate(`window.closedBoxes = 0;
      document.getElementById('error').addEventListener('close', () => ++window.closedBoxes);
      document.getElementById('error-ok').click()`);
  await page.waitFor('window.closedBoxes === 1', 'the error box closed by OK');
  await page.waitFor("document.getElementById('error').open", 'the error box again on a later tick');
}

(async () => {
  const browser = await Browser.launch(languageArgs(language));
  try {
    const page = await browser.open(process.env.OVERFLOW_PAGE, 675, 465);
    await check(page);
    console.log(`error box (${language}): passed`);
  } catch (error) {
    console.error(`error box (${language}): ${error.message}`);
    console.error(browser.log());
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
})();
