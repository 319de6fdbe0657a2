// The site served from a local static server on the loopback address, and Debian's Chromium
// driven by puppeteer-core: what the browser tests and the benchmark share.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(path.join(process.env.GDF_NPM_DIR, 'node_modules') + '/');
const puppeteer = require('puppeteer-core');

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

// A static server of the site's folder, as any would serve it; nothing outside the folder.
export async function StartServer(siteDir) {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = path.resolve(root, '.' + name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Chromium in a fresh profile, without any of its own traffic.
export async function LaunchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: process.env.GDF_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the site, ready for a font file: the module has started.
export async function OpenPage(browser, origin, viewport = { width: 760, height: 560 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.tavrelPage && window.tavrelPage.ready);
  return page;
}

export function Control(page, name) {
  return page.$(`::-p-aria(${name})`);
}

// The file input of that accessible name. Chromium names a file input's button by its label,
// which puppeteer's query by name does not lead back to, so the name is read from the
// accessibility tree of each file input.
export async function FileControl(page, name) {
  for (const input of await page.$$('input[type="file"]')) {
    const node = await page.accessibility.snapshot({ root: input, interestingOnly: false });
    if (node && node.name === name) {
      return input;
    }
  }
  return null;
}

// Gives the "Font file" control a file and waits until the page has drawn it or refused it.
export async function ChooseFontFile(page, file) {
  const before = await page.evaluate(() => [window.tavrelPage.drawn, window.tavrelPage.refused]);
  await (await FileControl(page, 'Font file')).uploadFile(file);
  await page.waitForFunction(
      ([drawn, refused]) => window.tavrelPage.drawn > drawn || window.tavrelPage.refused > refused,
      {}, before);
}

// Runs change (which edits controls) and waits for the preview it causes.
export async function Redrawn(page, change) {
  const before = await page.evaluate(() => window.tavrelPage.drawn);
  await change();
  await page.waitForFunction((drawn) => window.tavrelPage.drawn > drawn, {}, before);
}
