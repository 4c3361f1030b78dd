// The page in one file: within its budget of 256,000 bytes (the page's figure in
// docs/performance.md), and the same program as the page of three files, its script and, once
// inflated, its module byte for byte.
//
// usage: SINGLE=file://... PAGE_DIR=... node single_file.js
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const BUDGET = 256000;

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

const single = fs.readFileSync(new URL(process.env.SINGLE));
console.log(`the single file: ${single.length} bytes, budget ${BUDGET}`);
if (single.length >= BUDGET) fail(`the single file is ${single.length - BUDGET + 1} bytes over its budget`);

const html = single.toString('utf8');
const packed = html.match(/atob\('([A-Za-z0-9+/=]*)'\)/);
if (!packed) fail('no module in the single file');
const inflated = zlib.gunzipSync(Buffer.from(packed[1], 'base64'));
const served = fs.readFileSync(path.join(process.env.PAGE_DIR, 'simulationsfeld.wasm'));
console.log(`its module: ${packed[1].length} characters of base64, ${inflated.length} bytes inflated`);
if (!inflated.equals(served)) fail('the inflated module is not the served page\'s simulationsfeld.wasm');
const script = fs.readFileSync(path.join(process.env.PAGE_DIR, 'simulationsfeld.js'), 'utf8');
if (!html.includes(`\n${script}\n</script>`)) fail('the served page\'s simulationsfeld.js is not in the single file');
console.log('PASS');
