// The page's tests in each browser engine Debian has, through one interface: launch(engine,
// language) gives a browser whose open(url, width, height) gives a page with evaluate,
// waitFor, click, key, type, selectAll, screenshot, console and expectCleanConsole.
// Chromium over its DevTools protocol (cdp.js), Firefox ESR over Marionette and WebKitGTK's
// MiniBrowser over WebKitWebDriver (webdriver.js).
'use strict';

const {Browser, languageArgs} = require('./cdp.js');
const {Firefox, WebKit} = require('./webdriver.js');

const ENGINES = {
  chromium: (language, options) => Browser.launch(language ? languageArgs(language) : [], options),
  firefox: (language, options) => Firefox.launch({language: language || 'en', ...options}),
  webkit: (language, options) => WebKit.launch({language: language || 'en', ...options}),
};

// `options.sound`: the page is heard, on the sound server the environment names (Firefox then
// needs the X display of the environment: it plays nothing headless).
function launch(engine, language, options = {}) {
  if (!ENGINES[engine]) throw new Error(`no browser engine "${engine}": ${Object.keys(ENGINES).join(', ')}`);
  return ENGINES[engine](language, options);
}

module.exports = {ENGINES: Object.keys(ENGINES), launch};
