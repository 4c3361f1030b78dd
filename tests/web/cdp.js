// A small driver of Debian's Chromium over the DevTools protocol, on a pipe (no WebSocket and
// no npm package needed): start it headless with a fresh profile, open a page, send commands,
// wait for events. Used by the page's end-to-end tests and its benchmark.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const CHROMIUM = process.env.SIMULATIONSFELD_CHROMIUM || '/usr/bin/chromium';

// The browser's languages for pages (navigator.languages), most wanted first, for a test in
// each of the page's languages: English before German, and German first. Headless Chromium
// takes them from --accept-lang; --lang and LANGUAGE change only its own user interface.
const BROWSER_LANGUAGES = require('./page_texts.json').browserLanguages;
function languageArgs(language) {
  if (!BROWSER_LANGUAGES[language]) throw new Error(`no browser languages for "${language}"`);
  return [`--accept-lang=${BROWSER_LANGUAGES[language]}`];
}

// Windows' virtual key codes of the keys the tests press by name.
const KEY_CODES = {Tab: 9, Enter: 13, Escape: 27, Delete: 46, Backspace: 8, ArrowLeft: 37,
                   ArrowUp: 38, ArrowRight: 39, ArrowDown: 40};

class Browser {
  // With `sound`, the page is heard, on the sound server the environment names; its audio
  // starts at a gesture, as the browser's own policy has it.
  static async launch(extraArgs = [], {sound = false} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'simulationsfeld-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--no-default-browser-check', '--disable-gpu',
      '--disable-features=Translate,MediaRouter', '--hide-scrollbars',
      ...(sound ? [] : ['--mute-audio']),
      // A page in the background is throttled; these tests look at it running.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
    ];
    // Chromium's sandbox refuses to run as root; as any other user it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const child = spawn(CHROMIUM, [...args, ...extraArgs, 'about:blank'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    let log = '';
    child.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
    const browser = new Browser(child, profile, () => log);
    browser.name = 'Chromium';
    return browser;
  }

  constructor(child, profile, log) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // The next event of this name (and session) for which `test` holds.
  waitForEvent(method, sessionId, test = () => true, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter((l) => l !== listener);
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
      const listener = (message) => {
        if (message.method === method && message.sessionId === sessionId && test(message.params)) {
          clearTimeout(timer);
          this.listeners = this.listeners.filter((l) => l !== listener);
          resolve(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  // A new tab at `url`, `width` × `height` CSS pixels at `scale` device pixels each; `mobile`
  // emulates a phone's browser (its viewport, its zoom to the page's width); `script` runs in
  // the page before any of its own.
  async open(url, width, height, scale = 1, {mobile = false, script = ''} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    // Everything the page's console shows, from its start: messages, the browser's own
    // (Log), and uncaught exceptions and promise rejections.
    this.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      const p = message.params;
      if (message.method === 'Runtime.consoleAPICalled') {
        page.console.push(`${p.type}: ${p.args.map((a) => a.value ?? a.description).join(' ')}`);
      } else if (message.method === 'Log.entryAdded') {
        page.console.push(`${p.entry.level}: ${p.entry.text}`);
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = p.exceptionDetails;
        page.console.push(`${details.text} ${details.exception ? details.exception.description : ''}`);
      }
    });
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width, height, deviceScaleFactor: scale, mobile});
    if (mobile) await page.send('Emulation.setTouchEmulationEnabled', {enabled: true});
    if (script) await page.send('Page.addScriptToEvaluateOnNewDocument', {source: script});
    const loaded = this.waitForEvent('Page.loadEventFired', sessionId);
    await page.send('Page.navigate', {url});
    await loaded;
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) {
      // already gone
    }
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
  }

  // Fails when the page's console has shown anything (`what` names the moment).
  expectCleanConsole(what) {
    if (this.console.length) {
      throw new Error(`the console ${what}: ${this.console.join(' | ').slice(0, 2000)}`);
    }
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // The value of a JavaScript expression in the page (awaited if it is a promise).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate',
                                   {expression, returnByValue: true, awaitPromise: true});
    if (result.exceptionDetails) {
      throw new Error(`${expression}: ${JSON.stringify(result.exceptionDetails)}`);
    }
    return result.result.value;
  }

  // Waits until `expression` is true in the page, polling; `what` names it in the failure.
  async waitFor(expression, what, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // A click of the left button at (x, y) CSS pixels, as a person's.
  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
    }
  }

  // A key by its DOM key name; code, keyCode and text default to the key's own.
  async key(key, code = KEY_CODES[key] ? key : `Key${key.toUpperCase()}`,
            keyCode = KEY_CODES[key] || key.toUpperCase().charCodeAt(0),
            text = key === 'Enter' ? '\r' : key.length === 1 ? key : undefined) {
    await this.send('Input.dispatchKeyEvent',
                    {type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode, text});
    await this.send('Input.dispatchKeyEvent',
                    {type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode});
  }

  async type(text) {
    for (const c of text) await this.send('Input.insertText', {text: c});
  }

  // Ctrl+A, as a person selects a field's whole text.
  async selectAll() {
    await this.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'a', code: 'KeyA', modifiers: 2,
                                               windowsVirtualKeyCode: 65, commands: ['selectAll']});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'a', code: 'KeyA', modifiers: 2,
                                               windowsVirtualKeyCode: 65});
  }

  // The page as shown: an RGBA picture of its viewport, decoded from Chromium's PNG.
  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    const png = Buffer.from(data, 'base64');
    return {png, ...decodePng(png)};
  }
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing (what Chromium writes).
function decodePng(png) {
  const zlib = require('zlib');
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`PNG of depth ${depth}, colour type ${colour}: not decoded here`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 0xFF;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      pixels[o] = line[x * channels];
      pixels[o + 1] = line[x * channels + 1];
      pixels[o + 2] = line[x * channels + 2];
      pixels[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(prev);
  }
  return {width, height, pixels};
}

module.exports = {Browser, Page, decodePng, languageArgs};
