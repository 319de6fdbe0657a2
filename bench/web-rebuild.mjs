// The web edition's figures: the page's load time from a local server (navigation to the
// module ready for a font), the size of the .wasm, and the time from a change of the height
// (24 to 25 and back) to the redrawn preview, on a 742 x 222 preview of DejaVu Sans as
// BM_ConverterRebuildDefault draws it natively. Prints one line per figure, in milliseconds.
import fs from 'node:fs';
import path from 'node:path';

import { ChooseFontFile, LaunchBrowser, OpenPage, StartServer } from '../web/tests/Browser.mjs';

const site = process.env.GDF_SITE_DIR;
const Loads = 9;
const Runs = 9;
const Changes = 60;
const WarmUp = 200;
const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
// The first changes run before any is timed, so that the module runs compiled in full, as it
// does after a moment's use. As BM_ConverterRebuildDefault gives the median of nine means of
// many iterations, the figure is the median of nine means of runs of changes, each change
// started once the one before has drawn its preview.
const timings = await page.evaluate(async (runs, changes, warmUp) => {
  const height = document.getElementById('height');
  const Change = (i) => {
    const redrawn = new Promise((resolve) => document.addEventListener('previewdrawn', resolve, { once: true }));
    height.value = i % 2 === 0 ? '25' : '24';
    height.dispatchEvent(new Event('input'));
    return redrawn;
  };
  for (let i = 0; i < warmUp; ++i) {
    await Change(i);
  }
  const drawn = [];
  for (let run = 0; run < runs; ++run) {
    const start = performance.now();
    for (let i = 0; i < changes; ++i) {
      await Change(i);
    }
    drawn.push((performance.now() - start) / changes);
  }
  // The same change, then the first frame that shows it.
  const shown = [];
  for (let i = 0; i < changes; ++i) {
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const start = performance.now();
    await Change(i);
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    shown.push(performance.now() - start);
  }
  return { drawn, shown };
}, Runs, Changes, WarmUp);
await browser.close();
server.close();

console.log(`preview ${size[0]} x ${size[1]}`);
console.log(`wasm bytes ${fs.statSync(path.join(site, 'tavrel.wasm')).size}`);
console.log(`load ms (median of ${Loads}) ${Median(loads).toFixed(1)}`);
console.log(`rebuild ms, change to drawn canvas (median of ${Runs} means of ${Changes}) ${Median(timings.drawn).toFixed(3)}`);
console.log(`rebuild ms, change to next frame (median of ${Changes}) ${Median(timings.shown).toFixed(2)}`);
