// Drivers of Firefox ESR (over Marionette, length-prefixed JSON on TCP) and of WebKitGTK's
// MiniBrowser (over WebKitWebDriver's HTTP WebDriver protocol), with no npm package and no
// geckodriver. Both speak WebDriver's commands (Marionette names them "WebDriver:..."), so one
// command layer, WebDriverPage, runs over either transport. Its pages offer what cdp.js's
// Chromium pages offer the page's tests: open at W x H CSS pixels, evaluate, waitFor, click,
// keys, text, select all, a screenshot decoded to RGBA, and the console's messages.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const {decodePng} = require('./cdp.js');

const FIREFOX = process.env.SIMULATIONSFELD_FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.SIMULATIONSFELD_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.SIMULATIONSFELD_MINIBROWSER ||
                    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The browser's languages for pages, most wanted first, as cdp.js asks Chromium for them.
const BROWSER_LANGUAGES = {en: 'en-GB,de-DE', de: 'de-DE,en'};
// WebKitGTK takes its languages from the process's locale (LANG=C would make it "C"); where
// that locale is not installed it asks for en-US.
const WEBKIT_LOCALES = {en: 'en_GB.UTF-8', de: 'de_DE.UTF-8'};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A TCP port that no one listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebDriver's characters for the named keys the tests press (private-use code points).
const KEYS = {Tab: '\uE004', Enter: '\uE007', Delete: '\uE017', Backspace: '\uE003',
              ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
              Control: '\uE009', Escape: '\uE00C'};

// WebDriver's commands on one page, over a transport whose command(name, params) sends
// "WebDriver:<name>" and answers with the command's value.
class WebDriverPage {
  // `browser` gathers the page's console messages into page.console (collectConsole).
  constructor(transport, browser) {
    this.transport = transport;
    this.browser = browser;
    this.console = [];
  }

  command(name, params = {}) { return this.transport.command(name, params); }

  // Fails when the page's console has shown anything (`what` names the moment).
  async expectCleanConsole(what) {
    await this.browser.collectConsole(this);
    if (this.console.length) {
      throw new Error(`the console ${what}: ${this.console.join(' | ').slice(0, 2000)}`);
    }
  }

  async navigate(url) { await this.command('Navigate', {url}); }

  // The value of a JavaScript expression in the page (awaited if it is a promise).
  async evaluate(expression) {
    return this.command('ExecuteScript', {script: `return (${expression});`, args: []});
  }

  async waitFor(expression, what, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(20);
    }
  }

  async actions(source) {
    await this.command('PerformActions', {actions: [source]});
    await this.command('ReleaseActions');
  }

  // A click of the left button at (x, y) CSS pixels of the viewport, as a person's; done once
  // the page has shown two frames since, as a click over Chromium's protocol is: WebDriver's
  // actions can answer before the page has drawn what the click did, and a screenshot then
  // shows the field from before it.
  async click(x, y) {
    await this.actions({type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
                        actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y),
                                   origin: 'viewport', duration: 0},
                                  {type: 'pointerDown', button: 0},
                                  {type: 'pointerUp', button: 0}]});
    await this.framesShown();
  }

  async framesShown() {
    await this.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
  }

  // A key by its DOM key name ("Tab", "ArrowDown", "a"); the other arguments are Chromium's.
  async key(key) {
    const value = KEYS[key] || key;
    await this.actions({type: 'key', id: 'keyboard',
                        actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]});
  }

  async type(text) {
    const actions = [];
    for (const c of text) actions.push({type: 'keyDown', value: c}, {type: 'keyUp', value: c});
    await this.actions({type: 'key', id: 'keyboard', actions});
  }

  // Ctrl+A, as a person selects a field's whole text.
  async selectAll() {
    await this.actions({type: 'key', id: 'keyboard',
                        actions: [{type: 'keyDown', value: KEYS.Control}, {type: 'keyDown', value: 'a'},
                                  {type: 'keyUp', value: 'a'}, {type: 'keyUp', value: KEYS.Control}]});
  }

  // The page as shown: an RGBA picture of its viewport.
  async screenshot() {
    const data = await this.command('TakeScreenshot', {full: false, hash: false});
    const png = Buffer.from(data, 'base64');
    return {png, ...decodePng(png)};
  }

  // Makes the viewport exactly width x height CSS pixels: sets the window's outer size by the
  // difference between the window and the viewport, which each engine draws differently. At a
  // browser's zoom the page's CSS pixels are `zoom` of the window's, which the zoom leaves.
  async setViewport(width, height, zoom = 1) {
    for (let attempt = 0; attempt < 5; ++attempt) {
      const [innerW, innerH] = await this.evaluate('[window.innerWidth, window.innerHeight]');
      if (innerW === width && innerH === height) return;
      const rect = await this.command('GetWindowRect');
      await this.command('SetWindowRect', {width: Math.round(rect.width + (width - innerW) * zoom),
                                           height: Math.round(rect.height + (height - innerH) * zoom)});
      await sleep(100);
    }
    const inner = await this.evaluate('[window.innerWidth, window.innerHeight]');
    throw new Error(`the viewport is ${inner.join('x')} CSS pixels, not ${width}x${height}`);
  }
}

// ---- Firefox over Marionette ----

// Prefs of a fresh profile: no first-run or update pages, no telemetry, nothing fetched. With
// `sound`, its content process may reach the sound server.
function firefoxPrefs(port, language, sound) {
  const prefs = {
    ...(sound ? {'security.sandbox.content.level': 0} : {}),
    'marionette.port': port,
    'intl.accept_languages': BROWSER_LANGUAGES[language],
    'layout.css.devPixelsPerPx': '1.0',
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.startup.page': 0,
    'browser.startup.homepage': 'about:blank',
    'startup.homepage_welcome_url': 'about:blank',
    'startup.homepage_welcome_url.additional': '',
    'browser.aboutwelcome.enabled': false,
    'trailhead.firstrun.didSeeAboutWelcome': true,
    'browser.newtabpage.enabled': false,
    'browser.tabs.warnOnClose': false,
    'browser.sessionstore.resume_from_crash': false,
    'app.update.disabledForTesting': true,
    'app.update.auto': false,
    'app.normandy.enabled': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'datareporting.healthreport.uploadEnabled': false,
    'toolkit.telemetry.enabled': false,
    'toolkit.telemetry.unified': false,
    'toolkit.telemetry.server': '',
    'browser.ping-centre.telemetry': false,
    'extensions.update.enabled': false,
    'extensions.getAddons.cache.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    'browser.safebrowsing.downloads.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'browser.search.update': false,
    'media.gmp-manager.updateEnabled': false,
    'remote.prefs.recommended': true,
    // The page's console calls, on standard output (its content processes keep them).
    'devtools.console.stdout.content': true,
    'devtools.console.stdout.chrome': false,
    'messaging-system.rsexperimentloader.enabled': false,
    'services.settings.server': 'data:,',
  };
  return Object.entries(prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join('');
}

class Marionette {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.hello = new Promise((resolve) => { this.onHello = resolve; });
    let buffer = Buffer.alloc(0);
    socket.on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (;;) {
        const colon = buffer.indexOf(':');
        if (colon < 0) return;
        const length = Number(buffer.subarray(0, colon).toString('ascii'));
        if (buffer.length < colon + 1 + length) return;
        const message = JSON.parse(buffer.subarray(colon + 1, colon + 1 + length).toString('utf8'));
        buffer = buffer.subarray(colon + 1 + length);
        this.dispatch(message);
      }
    });
    socket.on('close', () => {
      for (const waiting of this.pending.values()) waiting.reject(new Error(`${waiting.name}: Marionette closed`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (!Array.isArray(message)) {
      this.onHello(message);
      return;
    }
    const [, id, error, result] = message;
    const waiting = this.pending.get(id);
    this.pending.delete(id);
    if (!waiting) return;
    if (error) waiting.reject(new Error(`${waiting.name}: ${error.error}: ${error.message}`));
    else waiting.resolve(result);
  }

  send(name, params = {}) {
    const id = this.nextId++;
    const body = Buffer.from(JSON.stringify([0, id, name, params]), 'utf8');
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, name});
      this.socket.write(`${body.length}:`);
      this.socket.write(body);
    });
  }

  // A WebDriver command: its value, as an HTTP WebDriver server would answer it.
  async command(name, params) {
    const result = await this.send(`WebDriver:${name}`, params);
    return result && typeof result === 'object' && 'value' in result ? result.value : result;
  }

  // Runs a script in the browser's chrome (its own privileged code), then back in the page.
  async chrome(script, args = []) {
    await this.send('Marionette:SetContext', {value: 'chrome'});
    try {
      return await this.command('ExecuteScript', {script, args});
    } finally {
      await this.send('Marionette:SetContext', {value: 'content'});
    }
  }
}

class Firefox {
  // With `sound`, in the X display of the environment (headless, Firefox plays nothing).
  static async launch({language = 'en', sound = false} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'simulationsfeld-firefox-'));
    const port = await freePort();
    fs.writeFileSync(path.join(profile, 'user.js'), firefoxPrefs(port, language, sound));
    const env = {...process.env, MOZ_CRASHREPORTER_DISABLE: '1'};
    if (!sound) {
      env.MOZ_HEADLESS = '1';
      delete env.DISPLAY;
    }
    delete env.WAYLAND_DISPLAY;
    const child = spawn(FIREFOX, ['--marionette', ...(sound ? [] : ['--headless']), '--no-remote',
                                  '--remote-allow-system-access', '--profile', profile, 'about:blank'],
                        {stdio: ['ignore', 'pipe', 'pipe'], env});
    let log = '';
    const exited = new Promise((resolve) => child.on('exit', resolve));
    const browser = new Firefox(child, profile, () => log, exited);
    const keep = (d) => { log = (log + d).slice(-4000); };
    child.stdout.on('data', (d) => { keep(d); browser.output(d); });
    child.stderr.on('data', keep);
    try {
      const socket = await Firefox.connect(port, child, 30000);
      browser.marionette = new Marionette(socket);
      await browser.marionette.hello;
      await browser.marionette.send('WebDriver:NewSession',
                                    {capabilities: {alwaysMatch: {acceptInsecureCerts: true}}});
    } catch (error) {
      await browser.close();
      throw new Error(`Firefox did not start: ${error.message}\n${log}`);
    }
    return browser;
  }

  static async connect(port, child, timeoutMs) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (child.exitCode !== null) throw new Error(`Firefox ended with ${child.exitCode}`);
      try {
        return await new Promise((resolve, reject) => {
          const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
          socket.on('error', reject);
        });
      } catch (error) {
        if (Date.now() > end) throw new Error(`no Marionette on port ${port}: ${error.message}`);
        await sleep(100);
      }
    }
  }

  constructor(child, profile, log, exited) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.exited = exited;
    this.name = 'Firefox';
    this.calls = [];
  }

  // Firefox's standard output: the page's console calls are lines "console.warn: ..." with
  // their arguments (a string in quotes), and the lines of their text after them. The
  // browser's own named consoles print there too, whatever the prefs say, as
  // "console.error: RSLoader: ...": those are left out.
  output(data) {
    this.partial = (this.partial || '') + data;
    const lines = this.partial.split('\n');
    this.partial = lines.pop();
    for (const line of lines) {
      if (/^console\.\w+: /.test(line)) {
        this.own = /^console\.\w+: [A-Za-z][\w.-]*: /.test(line);
        if (!this.own) this.calls.push(line.trim());
      } else if (!this.own && this.calls.length && /^\s/.test(line)) {
        this.calls[this.calls.length - 1] += ` ${line.trim()}`;
      }
    }
  }

  async open(url, width, height) {
    const page = new WebDriverPage(this.marionette, this);
    await page.setViewport(width, height);
    page.consoleFrom = await this.marionette.chrome('return Date.now();');
    this.calls = [];
    await page.navigate(url);
    return page;
  }

  // The browser's zoom of the page, as Ctrl and + sets it (1.25 for 125 %): the page's
  // devicePixelRatio follows it. WebDriver's screenshot stays one pixel per CSS pixel of the
  // viewport (540 wide at 1.25), so it shows no device pixels at a zoom.
  async setZoom(factor) {
    await this.marionette.chrome(
        'Services.wm.getMostRecentWindow("navigator:browser").gBrowser.selectedBrowser.fullZoom = arguments[0];',
        [factor]);
  }

  // What the page caused since the last call: its console calls, and the errors, warnings
  // and notes the browser reported about content (script errors, unhandled rejections, CSS,
  // security, ...), leaving out the browser's own (from its chrome and resources).
  async collectConsole(page) {
    const reported = await this.marionette.chrome(`
      const out = [];
      let last = arguments[0];
      for (const m of Services.console.getMessageArray()) {
        if (m.timeStamp <= arguments[0]) continue;
        last = Math.max(last, m.timeStamp);
        if (!(m instanceof Ci.nsIScriptError) || m.isFromChromeContext) continue;
        if (/^(chrome|resource|moz-extension|about):/.test(m.sourceName)) continue;
        const level = (m.flags & Ci.nsIScriptError.warningFlag) ? 'warning' :
                      (m.flags & Ci.nsIScriptError.infoFlag) ? 'info' : 'error';
        out.push(level + ': ' + m.errorMessage + ' (' + m.category + ', ' + m.sourceName + ':' + m.lineNumber + ')');
      }
      return [out, last];`, [page.consoleFrom]);
    await sleep(100);  // what Firefox printed last, through its pipe
    page.console.push(...reported[0], ...this.calls);
    page.consoleFrom = reported[1];
    this.calls = [];
  }

  async close() {
    if (this.marionette) {
      try {
        await Promise.race([this.marionette.send('Marionette:Quit', {flags: ['eForceQuit']}), sleep(3000)]);
      } catch (e) {
        // already gone
      }
      this.marionette.socket.destroy();
    }
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    if (this.child.exitCode === null && this.child.signalCode === null) await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

// ---- WebKitGTK over WebKitWebDriver ----

class HttpWebDriver {
  constructor(port) {
    this.port = port;
    this.session = null;
  }

  request(method, url, body) {
    const data = body === undefined ? undefined : Buffer.from(JSON.stringify(body), 'utf8');
    return new Promise((resolve, reject) => {
      const request = http.request({host: '127.0.0.1', port: this.port, method, path: url,
                                    headers: data ? {'Content-Type': 'application/json; charset=utf-8',
                                                     'Content-Length': data.length} : {}},
                                   (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => {
          const text = Buffer.concat(chunks).toString('utf8');
          let json;
          try {
            json = JSON.parse(text);
          } catch (e) {
            reject(new Error(`${method} ${url}: ${response.statusCode} ${text.slice(0, 300)}`));
            return;
          }
          const value = json.value;
          if (response.statusCode >= 400 || (value && value.error)) {
            reject(new Error(`${method} ${url}: ${value.error}: ${value.message}`));
          } else {
            resolve(value);
          }
        });
      });
      request.on('error', reject);
      if (data) request.write(data);
      request.end();
    });
  }

  // WebDriver's commands by their Marionette names, as HTTP requests of the session.
  command(name, params = {}) {
    const routes = {
      Navigate: ['POST', '/url'], ExecuteScript: ['POST', '/execute/sync'],
      TakeScreenshot: ['GET', '/screenshot'], PerformActions: ['POST', '/actions'],
      ReleaseActions: ['DELETE', '/actions'], GetWindowRect: ['GET', '/window/rect'],
      SetWindowRect: ['POST', '/window/rect'],
    };
    const route = routes[name];
    if (!route) throw new Error(`no route for WebDriver:${name}`);
    const [method, suffix] = route;
    return this.request(method, `/session/${this.session}${suffix}`,
                        method === 'POST' ? params : undefined);
  }
}

// An X server of our own for MiniBrowser, on a free display (in the range of
// SIMULATIONSFELD_TEST_DISPLAYS when set, as the desktop's harness takes one).
async function startXvfb() {
  const range = (process.env.SIMULATIONSFELD_TEST_DISPLAYS || '').trim();
  let numbers = [null];
  if (range) {
    const [low, high] = range.split('-').map(Number);
    numbers = [];
    for (let n = low; n <= (Number.isNaN(high) || high === undefined ? low : high); ++n) numbers.push(n);
  }
  for (const number of numbers) {
    const fdRead = [];
    const child = spawn('Xvfb', [...(number === null ? [] : [`:${number}`]), '-displayfd', '3',
                                 '-screen', '0', '1280x1024x24', '-dpi', '96', '-nolisten', 'tcp', '-noreset'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    let said = '';
    child.stderr.on('data', (d) => { said += d; });
    // The display's number, once Xvfb is ready; null when it ended (its display in use).
    const display = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(null), 20000);
      const done = (value) => { clearTimeout(timer); resolve(value); };
      child.stdio[3].on('data', (d) => {
        fdRead.push(d);
        const text = Buffer.concat(fdRead).toString();
        if (text.includes('\n')) done(text.trim());
      });
      child.on('exit', () => done(null));
    });
    child.stdio[3].destroy();
    if (display !== null) return {child, display: `:${display}`};
    child.kill('SIGKILL');
    if (number === null) throw new Error(`Xvfb did not start: ${said.slice(-300)}`);
  }
  throw new Error(`no free X display in SIMULATIONSFELD_TEST_DISPLAYS=${range}`);
}

// Records in the page what its console shows: every console call, uncaught errors (and
// resources that fail to load, whose error events reach a capturing listener on the window),
// unhandled rejections and content security violations.
const CONSOLE_HOOK = `(() => {
  const seen = window.__consoleSeen = [];
  const text = (a) => { try { return a instanceof Error ? String(a) + ' ' + a.stack : typeof a === 'object' ? JSON.stringify(a) : String(a); } catch (e) { return String(a); } };
  for (const level of ['log', 'info', 'warn', 'error', 'debug', 'trace', 'dir', 'table']) {
    const original = console[level];
    console[level] = function (...args) { seen.push(level + ': ' + args.map(text).join(' ')); return original.apply(this, args); };
  }
  const assert = console.assert;
  console.assert = function (condition, ...args) { if (!condition) seen.push('assert: ' + args.map(text).join(' ')); return assert.call(this, condition, ...args); };
  addEventListener('error', (e) => seen.push('error: ' + (e.message || ('loading ' + (e.target && (e.target.src || e.target.href)))) + (e.filename ? ' (' + e.filename + ':' + e.lineno + ')' : '')), true);
  addEventListener('unhandledrejection', (e) => seen.push('unhandled rejection: ' + text(e.reason)));
  addEventListener('securitypolicyviolation', (e) => seen.push('security: ' + e.violatedDirective + ' ' + e.blockedURI));
})();`;

class WebKit {
  static async launch({language = 'en'} = {}) {
    const xvfb = await startXvfb();
    const port = await freePort();
    const env = {...process.env, DISPLAY: xvfb.display, LANG: WEBKIT_LOCALES[language],
                 LC_ALL: WEBKIT_LOCALES[language], LANGUAGE: language,
                 GDK_BACKEND: 'x11', GDK_SCALE: '1', GDK_DPI_SCALE: '1', NO_AT_BRIDGE: '1'};
    delete env.WAYLAND_DISPLAY;
    const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'],
                         {stdio: ['ignore', 'pipe', 'pipe'], env});
    const browser = new WebKit(driver, xvfb, port);
    const take = (d) => browser.output(d);
    driver.stdout.on('data', take);
    driver.stderr.on('data', take);
    try {
      browser.webdriver = new HttpWebDriver(port);
      const end = Date.now() + 30000;
      for (;;) {
        try {
          await browser.webdriver.request('GET', '/status');
          break;
        } catch (error) {
          if (Date.now() > end || driver.exitCode !== null) throw error;
          await sleep(100);
        }
      }
      const created = await browser.webdriver.request('POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary: MINIBROWSER,
                                     args: ['--automation']},
      }}});
      browser.webdriver.session = created.sessionId;
    } catch (error) {
      await browser.close();
      throw new Error(`WebKitWebDriver did not start a session: ${error.message}\n${browser.log()}`);
    }
    return browser;
  }

  constructor(driver, xvfb, port) {
    this.child = driver;
    this.xvfb = xvfb;
    this.port = port;
    this.name = 'WebKit';
    this.text = '';
    this.exited = new Promise((resolve) => driver.on('exit', resolve));
  }

  log() { return this.text.slice(-4000); }

  output(data) { this.text = (this.text + data).slice(-4000); }

  // A page of file:// opens as a copy beside it, in a folder of its own, with CONSOLE_HOOK
  // first in it: MiniBrowser under automation writes no console messages anywhere a driver
  // sees them (its --enable-write-console-messages-to-stdout has no effect on the window that
  // WebKitWebDriver opens), so the page records its own.
  async open(url, width, height) {
    const page = new WebDriverPage(this, this);
    await page.setViewport(width, height);
    let target = url;
    if (url.startsWith('file://')) {
      this.copies = this.copies || fs.mkdtempSync(path.join(os.tmpdir(), 'simulationsfeld-webkit-'));
      const source = new URL(url);
      const html = fs.readFileSync(decodeURIComponent(source.pathname), 'utf8');
      const copy = path.join(this.copies, path.basename(source.pathname));
      const at = html.search(/<head[^>]*>/i);
      const head = at < 0 ? 0 : at + html.slice(at).indexOf('>') + 1;
      fs.writeFileSync(copy, `${html.slice(0, head)}<script>${CONSOLE_HOOK}</script>${html.slice(head)}`);
      target = `file://${copy}${source.search}${source.hash}`;
    }
    await page.navigate(target);
    return page;
  }

  command(name, params) { return this.webdriver.command(name, params); }

  async collectConsole(page) {
    page.console.push(...await page.evaluate('(window.__consoleSeen || []).splice(0)'));
  }

  async close() {
    if (this.copies) fs.rmSync(this.copies, {recursive: true, force: true});
    if (this.webdriver && this.webdriver.session) {
      try {
        await Promise.race([this.webdriver.request('DELETE', `/session/${this.webdriver.session}`), sleep(3000)]);
      } catch (e) {
        // already gone
      }
    }
    this.child.kill('SIGTERM');
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    if (this.child.exitCode === null && this.child.signalCode === null) await this.exited;
    clearTimeout(timer);
    this.xvfb.child.kill('SIGTERM');
  }
}

module.exports = {Firefox, WebKit, WebDriverPage, freePort};
