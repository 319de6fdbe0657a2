// The web edition's figures: the page's load time from a local server (navigation to the
// module ready for a font), the size of the .wasm, and the time from a change of the height
// (24 to 25 and back) to the redrawn preview, on a 742 x 222 preview of DejaVu Sans as
// BM_ConverterRebuildDefault draws it natively, against that benchmark (GDF_NATIVE_BENCH, the
// bench/run of the default build). Prints one line per figure, in milliseconds.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { ChooseFontFile, LaunchBrowser, OpenPage, StartServer } from '../web/tests/Browser.mjs';

const site = process.env.GDF_SITE_DIR;
const Loads = 9;
// The page and the native benchmark take turns, so that both see the machine as it is at the
// time: each round gives one ratio, and the figures are the medians of the rounds.
const Rounds = 5;
const Runs = 9;
const Changes = 60;
const WarmUp = 200;
const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// BM_ConverterRebuildDefault's median of nine repetitions, in milliseconds.
function NativeRebuild() {
  const output = execFileSync(process.env.GDF_NATIVE_BENCH, [
    '--benchmark_filter=^BM_ConverterRebuildDefault$', '--benchmark_format=json'],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const report = JSON.parse(output.slice(output.indexOf('{')));
  const median = report.benchmarks.find((b) => b.aggregate_name === 'median');
  return median.real_time * { ns: 1e-6, us: 1e-3, ms: 1 }[median.time_unit];
}

const server = await StartServer(site);
const browser = await LaunchBrowser();
const viewport = { width: 758, height: 404 };

const loads = [];
for (let i = 0; i < Loads; ++i) {
  const page = await OpenPage(browser, server.origin, viewport);
  loads.push(await page.evaluate(() => window.tavrelPage.readyAt));
  await page.close();
}

const page = await OpenPage(browser, server.origin, viewport);
await ChooseFontFile(page, '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf');
const size = await page.$eval('#preview', (canvas) => [canvas.width, canvas.height]);
await page.evaluate(() => {
  const height = document.getElementById('height');
  window.Change = (i) => {
    const redrawn = new Promise((resolve) => document.addEventListener('previewdrawn', resolve, { once: true }));
    height.value = i % 2 === 0 ? '25' : '24';
    height.dispatchEvent(new Event('input'));
    return redrawn;
  };
});
// The first changes run before any is timed, so that the module runs compiled in full, as it
// does after a moment's use.
await page.evaluate(async (warmUp) => {
  for (let i = 0; i < warmUp; ++i) {
    await window.Change(i);
  }
}, WarmUp);

// As BM_ConverterRebuildDefault gives the median of nine means of many iterations, a round's
// figure is the median of nine means of runs of changes, each change started once the one
// before has drawn its preview.
const rounds = [];
for (let round = 0; round < Rounds; ++round) {
  const means = await page.evaluate(async (runs, changes) => {
    const result = [];
    for (let run = 0; run < runs; ++run) {
      const start = performance.now();
      for (let i = 0; i < changes; ++i) {
        await window.Change(i);
      }
      result.push((performance.now() - start) / changes);
    }
    return result;
  }, Runs, Changes);
  const native = NativeRebuild();
  rounds.push({ page: Median(means), native, ratio: Median(means) / native });
}

// The same change, then the first frame that shows it.
const shown = await page.evaluate(async (changes) => {
  const result = [];
  for (let i = 0; i < changes; ++i) {
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const start = performance.now();
    await window.Change(i);
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    result.push(performance.now() - start);
  }
  return result;
}, Changes);
await browser.close();
server.close();

const Figures = (key) => rounds.map((r) => r[key].toFixed(key === 'ratio' ? 2 : 3)).join(' ');
console.log(`preview ${size[0]} x ${size[1]}`);
console.log(`wasm bytes ${fs.statSync(path.join(site, 'tavrel.wasm')).size}`);
console.log(`load ms (median of ${Loads}) ${Median(loads).toFixed(1)}`);
console.log(`rebuild ms, change to drawn canvas, each round (median of ${Runs} means of ${Changes}) ${Figures('page')}`);
console.log(`native BM_ConverterRebuildDefault ms, each round (median of 9) ${Figures('native')}`);
console.log(`ratio page / native, each round ${Figures('ratio')}`);
console.log(`rebuild ms, change to drawn canvas (median of ${Rounds} rounds) ${Median(rounds.map((r) => r.page)).toFixed(3)}`);
console.log(`rebuild ms, change to next frame (median of ${Changes}) ${Median(shown).toFixed(2)}`);
console.log(`native BM_ConverterRebuildDefault ms (median of ${Rounds} rounds) ${Median(rounds.map((r) => r.native)).toFixed(3)}`);
console.log(`ratio page / native (median of ${Rounds} rounds) ${Median(rounds.map((r) => r.ratio)).toFixed(2)}`);
