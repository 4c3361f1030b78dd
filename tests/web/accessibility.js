// The page as Chromium gives it to screen readers: its accessibility tree over the DevTools
// protocol (names, roles, descriptions, values and ranges, the live region after Start, Stop
// and weiter), and the keyboard's tab order. The three-file page of build/web, served over
// HTTP as a web server would, since it loads its module with fetch.
//
// usage: PAGE_DIR=... node accessibility.js
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const {Browser} = require('./cdp.js');

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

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

// Each control says its own description first, then the field's state.
const IDLE = 'Idle. No balls on the field';
const SPIN_EDITS = [
  ['Ball 1 x position', '100', 0, 521, '0 to 521 pixels'],
  ['Ball 1 y position', '210', 0, 477, '0 to 477 pixels'],
  ['Ball 1 x velocity', '8', -20, 20, '-20 to 20 pixels per tick'],
  ['Ball 1 y velocity', '0', -20, 20, '-20 to 20 pixels per tick'],
  ['Ball 1 radius', '22', 1, 100, '1 to 100 pixels'],
  ['Ball 2 x position', '400', 0, 521, '0 to 521 pixels'],
  ['Ball 2 y position', '190', 0, 477, '0 to 477 pixels'],
  ['Ball 2 x velocity', '-8', -20, 20, '-20 to 20 pixels per tick'],
  ['Ball 2 y velocity', '0', -20, 20, '-20 to 20 pixels per tick'],
  ['Ball 2 radius', '16', 1, 100, '1 to 100 pixels'],
];

// The focus order by Tab, from the first spin edit: the window definition's TabOrder.
const TAB_ORDER = [
  'Ball 1 x position', 'Ball 1 y position', 'Ball 1 y velocity', 'Ball 1 x velocity',
  'Ball 2 y velocity', 'Ball 2 x velocity', 'Ball 2 y position', 'Ball 2 x position',
  'Ball 1 radius', 'Ball 2 radius', 'Start', 'Stop',
];

async function check(page) {
  await page.send('Accessibility.enable');
  await page.waitFor("document.querySelector('main') && getComputedStyle(document.querySelector('main')).visibility === 'visible'",
                     'the form shown');
  let nodes = await tree(page);
  const find = (role, name) => nodes.find((n) => n.role === role && n.name === name);

  if (!find('RootWebArea', 'Simulationsfeld')) fail('no document named Simulationsfeld');
  if (!find('main', 'Simulationsfeld')) fail('no main landmark named Simulationsfeld');
  if (!find('group', 'Start values and run control')) fail('no group "Start values and run control"');
  const field = find('image', 'Simulation field');
  if (!field) fail('no image "Simulation field"');
  expectEqual(field.description, IDLE, 'the field\'s description');

  for (const [name, value, min, max, description] of SPIN_EDITS) {
    const spin = find('spinbutton', name);
    if (!spin) fail(`no spin button "${name}"`);
    expectEqual([String(spin.value), spin.props.valuemin, spin.props.valuemax, spin.description],
                [value, min, max, `${description}. ${IDLE}`], `spin button "${name}": value, range, description`);
  }
  // Each label is the <label> of its spin edit: a click on it focuses the edit.
  const labels = await page.evaluate(`[...document.querySelectorAll('main label')].map(
      (l) => [l.textContent, l.control ? l.control.getAttribute('aria-label') : null])`);
  expectEqual(labels.length, 10, 'labels');
  for (const [caption, control] of labels) {
    if (!control) fail(`label "${caption}" labels no control`);
  }
  expectEqual(labels.find(([, c]) => c === 'Ball 1 x velocity')[0], 'Vx:', 'the label of Ball 1 x velocity');

  if (!find('button', 'Start') || !find('button', 'Stop')) fail('no buttons Start and Stop');
  const weiter = find('button', 'weiter (continue)');
  if (!weiter || weiter.props.disabled !== true) fail('no disabled button "weiter (continue)"');
  const status = nodes.find((n) => n.role === 'status');
  if (!status || status.props.live !== 'polite') fail('no polite live status region');

  // The page opens with the focus on the first tab stop and nothing said yet.
  expectEqual(await page.evaluate("document.activeElement.getAttribute('aria-label')"),
              'Ball 1 x position', 'the focus when the page opens');
  expectEqual(status.text, '', 'the live region when the page opens');

  // The keyboard: Tab from the first spin edit visits the controls in the tab order.
  const visited = [];
  for (let i = 0; i < TAB_ORDER.length; ++i) {
    visited.push(await page.evaluate("document.activeElement.getAttribute('aria-label')"));
    await page.key('Tab', 'Tab', 9);
  }
  expectEqual(visited, TAB_ORDER, 'the focus order by Tab');

  // Start, Stop and weiter are said through the live region.
  const statusText = async () => (await tree(page)).find((n) => n.role === 'status').text;
  const press = async (name) => {
    await page.evaluate(`[...document.querySelectorAll('button')].find(
        (b) => b.getAttribute('aria-label') === ${JSON.stringify(name)}).click()`);
  };
  // After Start the state and where the balls start; after Stop and weiter the state alone.
  for (const [button, said] of [['Start', 'Running. Ball 1 at '], ['Stop', 'Paused'],
                                ['weiter (continue)', 'Running'], ['Stop', 'Paused']]) {
    await press(button);
    const end = Date.now() + 10000;
    let text = await statusText();
    while (!(said.endsWith(' ') ? text.startsWith(said) : text === said)) {
      if (Date.now() > end) fail(`the live region says "${text}" after ${button}, expected "${said}${said.endsWith(' ') ? '...' : ''}"`);
      await new Promise((r) => setTimeout(r, 50));
      text = await statusText();
    }
  }
  nodes = await tree(page);
  const described = find('image', 'Simulation field').description;
  if (!described.startsWith('Paused. Ball 1 at ')) fail(`the field's description after Stop: "${described}"`);
}

(async () => {
  const server = await serve(process.env.PAGE_DIR);
  const browser = await Browser.launch();
  try {
    const page = await browser.open(`http://127.0.0.1:${server.address().port}/index.html`, 675, 465);
    await check(page);
    console.log('accessibility: passed');
  } catch (error) {
    console.error(`accessibility: ${error.message}`);
    console.error(browser.log());
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
  }
})();
