// The page as Chromium gives it to screen readers: its accessibility tree over the DevTools
// protocol (names, roles, descriptions, values and ranges, the live region after Start, Stop
// and weiter), and the keyboard's tab order, in a browser that asks for the given language;
// then the numbers as the page writes them in it (tests/web/language_page.cpp). The
// three-file page of build/web, served over HTTP as a web server would, since it loads its
// module with fetch.
//
// usage: PAGE_DIR=... LANGUAGE_PAGE=file://... node accessibility.js en|de
'use strict';

const {Browser, languageArgs} = require('./cdp.js');
const {serve} = require('./page_support.js');

const language = process.argv[2];

function fail(message) {
  throw new Error(message);
}

function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

// The tree's nodes that are not ignored, each as {role, name, description, value, props}.
async function tree(page) {
  const {nodes} = await page.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  // The text a node holds: its static texts' names, in order.
  const text = (n) => n.role && n.role.value === 'StaticText' ? n.name.value :
      (n.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join('');
  return nodes.filter((n) => !n.ignored).map((n) => {
    const props = {};
    for (const p of n.properties || []) props[p.name] = p.value.value;
    return {
      role: n.role && n.role.value,
      name: n.name ? n.name.value : '',
      description: n.description ? n.description.value : '',
      value: n.value ? n.value.value : undefined,
      text: text(n),
      props,
    };
  });
}

// What the page says in each language, the spin edits (caption, value, range, whether the
// unit is per tick) and the focus order by Tab from the first spin edit (the window
// definition's TabOrder: the spin edits by their place, then Start (10) and Stop (11)), as
// every engine's accessibility test expects them.
const PAGE_TEXTS = require('./page_texts.json');
const SPIN_EDITS = PAGE_TEXTS.spinEdits;
const TAB_ORDER = PAGE_TEXTS.tabOrder;
const TEXTS = Object.fromEntries(Object.entries(PAGE_TEXTS.texts).map(([tag, texts]) => [tag, {
  ...texts,
  range: (min, max, perTick) => texts.range.replace('{min}', min).replace('{max}', max)
      .replace('{unit}', texts.units[perTick ? 1 : 0]),
}]));

async function check(page, texts) {
  await page.send('Accessibility.enable');
  await page.waitFor("document.querySelector('main') && getComputedStyle(document.querySelector('main')).visibility === 'visible'",
                     'the form shown');
  expectEqual(await page.evaluate('document.documentElement.lang'), language, 'the page\'s language (<html lang>)');
  let nodes = await tree(page);
  const find = (role, name) => nodes.find((n) => n.role === role && n.name === name);
  const [start, stop, weiter] = texts.buttons;

  if (!find('RootWebArea', texts.document)) fail(`no document named ${texts.document}`);
  if (!find('main', 'Simulationsfeld')) fail('no main landmark named Simulationsfeld');
  if (!find('group', texts.group)) fail(`no group "${texts.group}"`);
  const field = find('image', texts.field);
  if (!field) fail(`no image "${texts.field}"`);
  expectEqual(field.description, texts.idle, 'the field\'s description');

  texts.spinEdits.forEach((name, i) => {
    const [, value, min, max, perTick] = SPIN_EDITS[i];
    const spin = find('spinbutton', name);
    if (!spin) fail(`no spin button "${name}"`);
    expectEqual([String(spin.value), spin.props.valuemin, spin.props.valuemax, spin.description],
                [value, min, max, `${texts.range(min, max, perTick)}. ${texts.idle}`],
                `spin button "${name}": value, range, description`);
  });
  // Each label is the <label> of its spin edit (a click on it focuses the edit), with the
  // window's caption.
  const labels = await page.evaluate(`[...document.querySelectorAll('main label')].map(
      (l) => [l.textContent, l.control ? l.control.getAttribute('aria-label') : null])`);
  expectEqual(labels.length, 10, 'labels');
  for (const [caption, control] of labels) {
    const i = texts.spinEdits.indexOf(control);
    if (i < 0) fail(`label "${caption}" labels no spin edit (${control})`);
    expectEqual(caption, SPIN_EDITS[i][0], `the label of ${control}`);
    // Label in name: the spin edit's name begins with the caption as it reads.
    if (!control.startsWith(`${caption.slice(0, -1)}, `)) fail(`"${control}" does not begin with "${caption}"`);
  }
  expectEqual(await page.evaluate("[...document.querySelectorAll('main button')].map((b) => b.textContent)"),
              ['Start', 'Stop', 'weiter'], 'the buttons\' captions');

  if (!find('button', start) || !find('button', stop)) fail(`no buttons "${start}" and "${stop}"`);
  const weiterNode = find('button', weiter);
  if (!weiterNode || weiterNode.props.disabled !== true) fail(`no disabled button "${weiter}"`);
  const status = nodes.find((n) => n.role === 'status');
  if (!status || status.props.live !== 'polite') fail('no polite live status region');

  // The page opens with the focus on the first tab stop and nothing said yet.
  expectEqual(await page.evaluate("document.activeElement.getAttribute('aria-label')"),
              texts.spinEdits[0], 'the focus when the page opens');
  expectEqual(status.text, '', 'the live region when the page opens');

  // The keyboard: Tab from the first spin edit visits the controls in the tab order.
  const visited = [];
  for (let i = 0; i < TAB_ORDER.length; ++i) {
    visited.push(await page.evaluate("document.activeElement.getAttribute('aria-label')"));
    await page.key('Tab', 'Tab', 9);
  }
  const controls = [...texts.spinEdits, ...texts.buttons];
  expectEqual(visited, TAB_ORDER.map((i) => controls[i]), 'the focus order by Tab');

  // Start, Stop and weiter are said through the live region.
  const statusText = async () => (await tree(page)).find((n) => n.role === 'status').text;
  const press = async (name) => {
    await page.evaluate(`[...document.querySelectorAll('button')].find(
        (b) => b.getAttribute('aria-label') === ${JSON.stringify(name)}).click()`);
  };
  for (const [button, said] of [[start, texts.started], [stop, texts.paused],
                                [weiter, texts.resumed], [stop, texts.paused]]) {
    await press(button);
    const end = Date.now() + 10000;
    let text = await statusText();
    while (text !== said) {
      if (Date.now() > end) fail(`the live region says "${text}" after ${button}, expected "${said}"`);
      await new Promise((r) => setTimeout(r, 50));
      text = await statusText();
    }
  }
  nodes = await tree(page);
  const described = find('image', texts.field).description;
  if (!described.startsWith(texts.pausedField)) fail(`the field's description after Stop: "${described}"`);
}

// The numbers and texts of the translation calls, as language_page writes them.
async function checkLanguagePage(browser, texts) {
  const page = await browser.open(process.env.LANGUAGE_PAGE, 200, 100);
  await page.waitFor('document.documentElement.dataset.results !== undefined', 'the language page\'s results');
  expectEqual((await page.evaluate('document.documentElement.dataset.results')).split('\n'), texts.results,
              'the language page: an integer before a language is chosen, integers, a translated and an untranslated text');
  expectEqual(await page.evaluate('document.documentElement.lang'), language, 'the language page\'s <html lang>');
}

(async () => {
  const texts = TEXTS[language];
  if (!texts) {
    console.error('usage: node accessibility.js en|de');
    process.exit(2);
  }
  const server = await serve(process.env.PAGE_DIR);
  const browser = await Browser.launch(languageArgs(language));
  try {
    const page = await browser.open(`http://127.0.0.1:${server.address().port}/index.html`, 675, 465);
    await check(page, texts);
    await checkLanguagePage(browser, texts);
    console.log(`accessibility (${language}): passed`);
  } catch (error) {
    console.error(`accessibility (${language}): ${error.message}`);
    console.error(browser.log());
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
  }
})();
