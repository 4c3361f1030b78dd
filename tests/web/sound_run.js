// The page's run with its sound, in one browser engine playing to the sound server that the
// environment names (tests/web/sound.py starts it and listens): the page opened at QUERY,
// Start clicked (the first gesture), a run of TICKS ticks, Stop; then "m" switches the sound
// off, a run of as many ticks more, and "m" on again, and an "m" typed into a spin edit. Writes OUT as JSON: each tick's time
// (Date.now(), when the page's timer ran it), the record's text, the span the sound was off,
// what the run announcement said after each "m", the states of the AudioContexts the page made
// before Start and after the first run, and the console.
//
// usage: SINGLE=file://... node sound_run.js chromium|firefox|webkit QUERY TICKS OUT
'use strict';

const fs = require('fs');
const {launch} = require('./engines.js');
const {CLIENT, START, STOP, WEITER, spinEditAt} = require('./page_support.js');

const [engine, query, ticksText, out] = process.argv.slice(2);
const ticks = Number(ticksText);

// Each run of the page's timer, timed: the tick's own moment, whatever the sound does.
const TIME_TICKS = `(() => {
    window.sfTicks = [];
    const setInterval = window.setInterval;
    window.setInterval = (f, ms) => setInterval(() => { window.sfTicks.push(Date.now()); f(); }, ms);
    return true; })()`;

// Every AudioContext the page makes, kept to be looked at.
const COUNT_CONTEXTS = `(() => {
    window.sfContexts = [];
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...args) { super(...args); window.sfContexts.push(this); }
    };
    return true; })()`;
const CONTEXTS = `window.sfContexts.map((c) => c.state)`;

// The record so far: its link's address made as a click would make it, then read.
const RECORD = `(() => {
    const link = document.getElementById('record');
    link.dispatchEvent(new MouseEvent('contextmenu', {cancelable: true}));
    return fetch(link.href).then((r) => r.text()); })()`;

async function runFor(page, count) {
  await page.waitFor(`window.sfTicks.length >= ${count}`, `${count} ticks`, 60000);
}

// What the run announcement says after the key "m".
async function toggle(page, expected) {
  await page.key('m');
  await page.waitFor(`document.getElementById('status').textContent === ${JSON.stringify(expected)}`,
                     `the announcement "${expected}"`);
  return page.evaluate(`document.getElementById('status').textContent`);
}

async function main() {
  const browser = await launch(engine, 'en', {sound: true});
  const result = {engine: browser.name};
  try {
    const page = await browser.open(`${process.env.SINGLE}?${query}`, CLIENT.width, CLIENT.height);
    await page.waitFor(`document.querySelectorAll('#page button').length === 3`, 'the form');
    await page.evaluate(TIME_TICKS);
    await page.evaluate(COUNT_CONTEXTS);
    // No context before the first gesture, whether the sound is on or off.
    await new Promise((r) => setTimeout(r, 200));
    result.contextsBefore = await page.evaluate(CONTEXTS);
    await page.click(...START);
    await runFor(page, ticks);
    await page.click(...STOP);
    result.contexts = await page.evaluate(CONTEXTS);
    result.announced = [];
    if (query.split('&').includes('sound')) {
      result.announced.push(await toggle(page, 'Sound off.'));
      result.offFrom = await page.evaluate('Date.now()');
      await page.click(...WEITER);
      await runFor(page, 2 * ticks);
      await page.click(...STOP);
      result.offTo = await page.evaluate('Date.now()');
      result.announced.push(await toggle(page, 'Sound on.'));
      // An "m" typed into a spin edit is the spin edit's.
      await page.click(...spinEditAt(24));
      await page.type('m');
      await new Promise((r) => setTimeout(r, 300));
      result.announced.push(await page.evaluate(`document.getElementById('status').textContent`));
    }
    // The last sound's tail, heard before the recording ends.
    await new Promise((r) => setTimeout(r, 500));
    result.ticks = await page.evaluate('window.sfTicks');
    result.record = await page.evaluate(RECORD);
    if (page.collectConsole) await browser.collectConsole(page);
    result.console = page.console;
  } finally {
    await browser.close();
  }
  fs.writeFileSync(out, JSON.stringify(result));
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
