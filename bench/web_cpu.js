// The page's cost in Chromium and in Firefox ESR (both headless), beside a bare canvas page
// repainted at 20 Hz: the CPU of all of the browser's processes while the simulation runs, in
// Chromium the time the page's script takes per tick, and the size of the single file.
// Measurements, not tests: a missed budget does not fail.
//
// usage: node bench/web_cpu.js WEB_DIR [SECONDS] [ENGINE...]   (WEB_DIR: build/web of `make web`;
//        engines chromium and firefox unless named)
// `make bench` runs it on two cores (taskset -c 0,1).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {launch} = require('../tests/web/engines.js');

const webDir = path.resolve(process.argv[2] || 'build/web');
const seconds = Number(process.argv[3] || 10);
const engines = process.argv.slice(4).length ? process.argv.slice(4) : ['chromium', 'firefox'];
const TICKS_PER_SECOND = 20;
const CLOCK_TICKS = 100;  // USER_HZ of Linux's /proc

// A canvas of the field's size filled anew every 50 ms: the least a page showing a 20 Hz
// animation can cost.
const BARE = `<!DOCTYPE html><html><body style="margin:0"><canvas id="c" width="560" height="465">
</canvas><script>
const ctx = document.getElementById('c').getContext('2d', {alpha: false});
let i = 0;
setInterval(() => { ctx.fillStyle = (i++ & 1) ? '#ffffff' : '#fefefe'; ctx.fillRect(0, 0, 560, 465); }, 50);
</script></body></html>`;

// User and system CPU seconds of a process and all its descendants.
function treeCpu(root) {
  const parent = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (e) {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(entry), Number(fields[1]));
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS);
  }
  let total = 0;
  for (const [pid, seconds_] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) {
        total += seconds_;
        break;
      }
      if (!parent.has(p)) break;
    }
  }
  return total;
}

// The browser's CPU over `seconds` with `url` open after `prepare`, in percent of one core,
// and in Chromium the page's script time per tick from the DevTools performance metrics.
async function measure(engine, url, prepare) {
  const browser = await launch(engine);
  try {
    const page = await browser.open(url, 675, 465);
    const chromium = engine === 'chromium';
    if (chromium) await page.send('Performance.enable');
    await prepare(page);
    await new Promise((r) => setTimeout(r, 2000));  // settled: start-up work done
    const metrics = async () => (chromium ? Object.fromEntries(
        (await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value])) : {});
    const before = treeCpu(browser.child.pid);
    const metricsBefore = await metrics();
    const start = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const after = treeCpu(browser.child.pid);
    const metricsAfter = await metrics();
    const elapsed = (Date.now() - start) / 1000;
    const script = metricsAfter.ScriptDuration - metricsBefore.ScriptDuration;
    return {
      cpu: 100 * (after - before) / elapsed,
      scriptPerTickMs: chromium ? 1000 * script / (elapsed * TICKS_PER_SECOND) : undefined,
    };
  } finally {
    await browser.close();
  }
}

(async () => {
  const bareFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'simulationsfeld-bare-')), 'bare.html');
  fs.writeFileSync(bareFile, BARE);
  const single = path.join(webDir, 'simulationsfeld.html');
  const start = async (page) => {
    await page.waitFor("document.querySelector('main') && getComputedStyle(document.querySelector('main')).visibility === 'visible'",
                       'the form shown');
    await page.click(560 + 16 + 37, 324 + 12);
  };
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const verdict = (ok) => (ok ? 'met' : 'MISSED');
  for (const engine of engines) {
    // Alternating, so that a change in the machine's load falls on both alike.
    const bare = [], sim = [];
    for (let run = 0; run < 3; ++run) {
      bare.push(await measure(engine, `file://${bareFile}`, async () => {}));
      sim.push(await measure(engine, `file://${single}`, start));
    }
    const bareCpu = median(bare.map((m) => m.cpu));
    const simCpu = median(sim.map((m) => m.cpu));
    const ratio = simCpu / bareCpu;
    const name = {chromium: 'Chromium', firefox: 'Firefox'}[engine] || engine;
    console.log(`${name}: runs of ${seconds} s, medians of 3, CPU of all its processes in % of one core`);
    console.log(`  bare canvas at 20 Hz: ${bare.map((m) => m.cpu.toFixed(1)).join(', ')}`);
    console.log(`  simulation running:   ${sim.map((m) => m.cpu.toFixed(1)).join(', ')}`);
    console.log(`  page CPU ${simCpu.toFixed(1)} % against the bare canvas's ${bareCpu.toFixed(1)} %: ` +
                `${ratio.toFixed(2)}x, budget 1.5x: ${verdict(ratio <= 1.5)}`);
    if (sim[0].scriptPerTickMs !== undefined) {
      const tick = median(sim.map((m) => m.scriptPerTickMs));
      console.log(`  page script per tick ${tick.toFixed(2)} ms, budget 50 ms: ${verdict(tick <= 50)}`);
    }
  }
  fs.rmSync(path.dirname(bareFile), {recursive: true, force: true});
  const size = fs.statSync(single).size;
  console.log(`single file ${size} bytes, budget 250 kB (256000 bytes): ${verdict(size < 256000)}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
