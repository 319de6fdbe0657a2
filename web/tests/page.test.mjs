// The page in headless Chromium: its downloads are the bytes the native gdfont writes for the
// same settings, a file that is no font gives the message and changes nothing, the page asks
// no other origin, and its preview is drawn in whole device pixels.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { ChooseFontFile, Control, LaunchBrowser, OpenPage, Redrawn, StartServer } from './Browser.mjs';

const Fonts = {
  dejaVuSans: '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
  liberationSerif: '/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf',
  terminus: '/usr/share/fonts/opentype/terminus/terminus-normal.otb',
  fixed: '/usr/share/fonts/X11/misc/6x13.pcf.gz',
  c059: '/usr/share/fonts/X11/Type1/C059-Roman.pfb',
};

let server;
let browser;
let work;

before(async () => {
  server = await StartServer(process.env.GDF_SITE_DIR);
  browser = await LaunchBrowser();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-web-'));
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

function Gdfont(args) {
  const file = path.join(work, `gdfont-${Date.now()}-${Math.random()}.gdf`);
  execFileSync(process.env.GDF_GDFONT, [...args, '-o', file],
               { env: { ...process.env, FONTCONFIG_FILE: process.env.GDF_GDFONT_FONTCONFIG } });
  const bytes = fs.readFileSync(file);
  fs.rmSync(file);
  return bytes;
}

// The file a click on the button downloads, and its name.
async function Download(page, button) {
  const folder = fs.mkdtempSync(path.join(work, 'download-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const done = new Promise((resolve, reject) => {
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') {
        resolve();
      } else if (event.state === 'canceled') {
        reject(new Error('the download was cancelled'));
      }
    });
  });
  await (await Control(page, button)).click();
  await done;
  const [name] = fs.readdirSync(folder);
  return { name, bytes: fs.readFileSync(path.join(folder, name)) };
}

async function Type(page, name, text) {
  const input = await Control(page, name);
  await input.click({ clickCount: 3 });
  await page.keyboard.press('Backspace');
  await input.type(text);
}

async function SetPressed(page, name, pressed) {
  const button = await Control(page, name);
  if ((await button.evaluate((b) => b.getAttribute('aria-pressed'))) !== String(pressed)) {
    await Redrawn(page, () => button.click());
  }
}

async function Select(page, name, value) {
  await (await Control(page, name)).select(value);
}

const Styles = ['Bold', 'Italic', 'Underline', 'Strikeout'];

// Tavrel's download against gdfont convert --font-file for the same face, size, styles and
// code page.
const ConvertCases = [
  { font: 'dejaVuSans', height: '24', width: '12', styles: [], codePage: '1252' },
  { font: 'dejaVuSans', height: '20', width: '14', styles: ['Bold', 'Italic'], codePage: '1251' },
  { font: 'dejaVuSans', height: '$10', width: '9', styles: ['Underline', 'Strikeout'], codePage: '874' },
  { font: 'liberationSerif', height: '16', width: '10', styles: ['Italic'], codePage: '1250' },
  { font: 'liberationSerif', height: '32', width: '40', styles: ['Bold'], codePage: '1253' },
  { font: 'terminus', height: '16', width: '8', styles: [], codePage: '1252' },
  { font: 'terminus', height: '24', width: '12', styles: ['Bold'], codePage: '1251' },
  { font: 'fixed', height: '13', width: '6', styles: [], codePage: '1257' },
  { font: 'c059', height: '18', width: '11', styles: ['Italic'], codePage: '1254' },
];

for (const c of ConvertCases) {
  const label = `${path.basename(Fonts[c.font])} ${c.height}x${c.width} ${c.styles.join('+') || 'plain'} ${c.codePage}`;
  test(`Save to File writes gdfont convert's bytes: ${label}`, async () => {
    const page = await OpenPage(browser, server.origin);
    await ChooseFontFile(page, Fonts[c.font]);
    await Redrawn(page, () => Select(page, 'Code page', c.codePage));
    await Redrawn(page, () => Type(page, 'Height', c.height));
    await Redrawn(page, () => Type(page, 'Char Width', c.width));
    for (const style of Styles) {
      await SetPressed(page, style, c.styles.includes(style));
    }
    const face = await page.$eval('::-p-aria(Font)', (select) => select.value);
    const { name, bytes } = await Download(page, 'Save to File');
    const expected = Gdfont(['convert', '--font-file', Fonts[c.font], '--height', c.height,
                             '--width', c.width, '--codepage', c.codePage,
                             ...c.styles.map((style) => '--' + style.toLowerCase())]);
    assert.equal(name, face.replace(/[\/\0]/g, '_') + '.gdf');
    assert.ok(bytes.length > 16);
    assert.ok(bytes.equals(expected), `the download differs from gdfont's file (${bytes.length} and ${expected.length} bytes)`);
    await page.close();
  });
}

test('Font size mode writes gdfont generate\'s bytes', async () => {
  const page = await OpenPage(browser, server.origin);
  await ChooseFontFile(page, Fonts.liberationSerif);
  await Redrawn(page, () => page.click('::-p-aria(Font size)'));
  await Redrawn(page, () => Type(page, 'Size', '14'));
  await Redrawn(page, () => Select(page, 'Code page', '1251'));
  await SetPressed(page, 'Bold', true);
  const { bytes } = await Download(page, 'Generate fontfile');
  const expected = Gdfont(['generate', '--font-file', Fonts.liberationSerif, '--size', '14',
                           '--bold', '--codepage', '1251']);
  assert.ok(bytes.equals(expected), 'the generated file differs from gdfont generate\'s');
  await page.close();
});

test('a file that is no font names the file and FreeType\'s reason, and changes nothing', async () => {
  const page = await OpenPage(browser, server.origin);
  const notAFont = path.join(work, 'notes.ttf');
  fs.writeFileSync(notAFont, 'These are notes, not a font.\n');
  await ChooseFontFile(page, notAFont);
  const message = await page.$eval('#message', (element) => element.textContent);
  assert.equal(message, 'Cannot use the font file "notes.ttf": unknown file format.');
  assert.equal(await page.$eval('::-p-aria(Save to File)', (button) => button.disabled), true);

  await ChooseFontFile(page, Fonts.dejaVuSans);
  const drawn = await page.evaluate(() => window.tavrelPage.drawn);
  const picture = await page.$eval('#preview', (canvas) => canvas.toDataURL());
  await ChooseFontFile(page, notAFont);
  assert.match(await page.$eval('#message', (element) => element.textContent), /notes\.ttf.*unknown file format/);
  assert.equal(await page.$eval('::-p-aria(Font)', (select) => select.value), 'DejaVu Sans');
  assert.equal(await page.$eval('::-p-aria(Save to File)', (button) => button.disabled), false);
  assert.equal(await page.evaluate(() => window.tavrelPage.drawn), drawn);
  assert.equal(await page.$eval('#preview', (canvas) => canvas.toDataURL()), picture);
  await page.close();
});

test('the page asks no other origin and sends nothing', async () => {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push({ url: request.url(), method: request.method() }));
  await page.goto(server.origin + '/');
  await page.waitForFunction(() => window.tavrelPage && window.tavrelPage.ready);
  await ChooseFontFile(page, Fonts.dejaVuSans);
  await Redrawn(page, () => Type(page, 'Height', '25'));
  await Download(page, 'Save to File');
  assert.ok(requests.length >= 4, 'the page, its scripts and the module');
  for (const request of requests) {
    assert.ok(request.url.startsWith(server.origin + '/') || request.url.startsWith('blob:' + server.origin) ||
              request.url.startsWith('data:'), `asked ${request.url}`);
    assert.equal(request.method, 'GET', `sent ${request.method} ${request.url}`);
  }
  await page.close();
});

// The canvas's backing store is one to one with device pixels (its size within a layout unit of
// them), so a screenshot shows exactly its pixels, black and white only.
test('the preview at devicePixelRatio 1.5 has whole-pixel cells', async () => {
  const page = await OpenPage(browser, server.origin, { width: 700, height: 700, deviceScaleFactor: 1.5 });
  await ChooseFontFile(page, Fonts.dejaVuSans);
  const box = await page.$eval('#preview', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, backing: canvas.width, rows: canvas.height };
  });
  assert.ok(Math.abs(box.backing - box.width * 1.5) < 0.05, `${box.backing} columns for ${box.width * 1.5}`);
  assert.ok(Math.abs(box.rows - box.height * 1.5) < 0.05, `${box.rows} rows for ${box.height * 1.5}`);
  const shot = await page.screenshot({ encoding: 'base64' });
  const comparison = await page.evaluate(async (png, box) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.getElementById('preview');
    const own = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    // The canvas's place in device pixels, as the compositor snaps a fractional one.
    let best = null;
    for (const dy of [-1, 0, 1]) {
      for (const dx of [-1, 0, 1]) {
        context.clearRect(0, 0, copy.width, copy.height);
        context.drawImage(image, -(Math.round(box.x * 1.5) + dx), -(Math.round(box.y * 1.5) + dy));
        const seen = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let differing = 0;
        let grey = 0;
        let ink = 0;
        for (let i = 0; i < seen.length; i += 4) {
          differing += seen[i] !== own[i] || seen[i + 1] !== own[i + 1] || seen[i + 2] !== own[i + 2] ? 1 : 0;
          grey += seen[i] !== 0 && seen[i] !== 255 ? 1 : 0;
          ink += seen[i] === 0 ? 1 : 0;
        }
        if (!best || differing < best.differing) {
          best = { differing, grey, ink };
        }
      }
    }
    return best;
  }, shot, box);
  assert.ok(comparison.ink > 1000, 'the cells are drawn');
  assert.equal(comparison.grey, 0);
  assert.equal(comparison.differing, 0);
  await page.close();
});

test('the keyboard alone chooses a style and saves, in a window as narrow as a phone', async () => {
  const page = await OpenPage(browser, server.origin, { width: 360, height: 640, deviceScaleFactor: 2 });
  await ChooseFontFile(page, Fonts.dejaVuSans);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
  await page.focus('::-p-aria(Font)');
  await Redrawn(page, async () => {
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
  });
  assert.equal(await page.$eval('::-p-aria(Bold)', (b) => b.getAttribute('aria-pressed')), 'true');
  await (await Control(page, 'Save to File')).focus();
  const folder = fs.mkdtempSync(path.join(work, 'keys-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const done = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => e.state === 'completed' && resolve()));
  await page.keyboard.press('Enter');
  await done;
  const expected = Gdfont(['convert', '--font-file', Fonts.dejaVuSans, '--bold', '--codepage',
                           await page.$eval('::-p-aria(Code page)', (s) => s.value)]);
  assert.ok(fs.readFileSync(path.join(folder, fs.readdirSync(folder)[0])).equals(expected));
  await page.close();
});

// The cells of a GD font file: its header's count, first code, width and height, little-endian,
// then one byte a pixel.
function GdCells(bytes) {
  const [count, , width, height] = [0, 4, 8, 12].map((at) => bytes.readInt32LE(at));
  return { count, width, height, pixels: bytes.subarray(16) };
}

// The preview shows the saved file's cells, each byte that is ink as a black font pixel, laid
// out from the top-left margin of 10 and wrapped once a row passes 20 from the right edge, with
// a gap of 5 between rows; a font pixel is factor x factor device pixels. Drawn after a change
// of height, so that every cell and the picture are drawn anew.
for (const deviceScaleFactor of [1, 2]) {
  test(`the preview shows the saved file's cells at devicePixelRatio ${deviceScaleFactor}`, async () => {
    const page = await OpenPage(browser, server.origin, { width: 700, height: 600, deviceScaleFactor });
    await ChooseFontFile(page, Fonts.liberationSerif);
    await Redrawn(page, () => Type(page, 'Height', '25'));
    const cells = GdCells((await Download(page, 'Save to File')).bytes);
    const canvas = await page.$eval('#preview', (element) => ({
      width: element.width, height: element.height,
      pixels: Array.from(element.getContext('2d').getImageData(0, 0, element.width, element.height).data),
    }));
    const factor = deviceScaleFactor;
    const pictureWidth = Math.floor(canvas.width / factor);
    let x = 10;
    let y = 10;
    let compared = 0;
    let ink = 0;
    const wrong = [];
    for (let cell = 0; cell < cells.count; ++cell) {
      for (let row = 0; row < cells.height; ++row) {
        for (let column = 0; column < cells.width; ++column) {
          const px = x + column;
          const py = y + row;
          if (px >= pictureWidth || (py + 1) * factor > canvas.height) {
            continue;
          }
          const expected = cells.pixels[(cell * cells.height + row) * cells.width + column] ? 0 : 255;
          ink += expected === 0 ? 1 : 0;
          for (let dy = 0; dy < factor; ++dy) {
            for (let dx = 0; dx < factor; ++dx) {
              const at = 4 * ((py * factor + dy) * canvas.width + px * factor + dx);
              const seen = canvas.pixels.slice(at, at + 4);
              ++compared;
              if (seen[0] !== expected || seen[1] !== expected || seen[2] !== expected || seen[3] !== 255) {
                wrong.push(`cell ${cell} (${column}, ${row}): ${seen.join(',')}`);
              }
            }
          }
        }
      }
      x += cells.width;
      if (x > pictureWidth - 20) {
        x = 10;
        y += cells.height + 5;
      }
    }
    assert.equal(cells.height, 25);
    assert.ok(ink > 1000 && compared > 224 * 100, `${ink} ink of ${compared} pixels compared`);
    assert.deepEqual(wrong.slice(0, 5), []);
    await page.close();
  });
}

// source with one more table, of padding zeros, after its own: a font of any size whose faces
// and glyphs are source's. Table offsets move by the new directory entry; FreeType reads no
// table it does not know, and checks no checksum.
function PaddedFont(source, padding) {
  const count = source.readUInt16BE(4);
  const entries = [];
  for (let i = 0; i < count; ++i) {
    const at = 12 + 16 * i;
    entries.push({ tag: source.toString('latin1', at, at + 4), checksum: source.readUInt32BE(at + 4),
                   offset: source.readUInt32BE(at + 8) + 16, length: source.readUInt32BE(at + 12) });
  }
  const body = Buffer.concat([source.subarray(12 + 16 * count), Buffer.alloc((4 - source.length % 4) % 4)]);
  const dataStart = 12 + 16 * (count + 1);
  entries.push({ tag: 'zPad', checksum: 0, offset: dataStart + body.length, length: padding });
  entries.sort((a, b) => (a.tag < b.tag ? -1 : 1));
  const header = Buffer.alloc(dataStart);
  header.writeUInt32BE(source.readUInt32BE(0), 0);
  const log = Math.floor(Math.log2(entries.length));
  header.writeUInt16BE(entries.length, 4);
  header.writeUInt16BE(16 << log, 6);
  header.writeUInt16BE(log, 8);
  header.writeUInt16BE(entries.length * 16 - (16 << log), 10);
  entries.forEach((entry, i) => {
    header.write(entry.tag, 12 + 16 * i, 'latin1');
    header.writeUInt32BE(entry.checksum, 16 + 16 * i);
    header.writeUInt32BE(entry.offset, 20 + 16 * i);
    header.writeUInt32BE(entry.length, 24 + 16 * i);
  });
  return Buffer.concat([header, body, Buffer.alloc(padding)]);
}

// A font of 40 MB, as large as a CJK collection: every step of its loading is shown in a frame
// of its own (the browser paints while the page waits), and the face list before the cells,
// which take long to draw in such a font; what it saves is the file gdfont writes.
test('a 40 MB font: reading, opening and the face list are each painted, and its file is gdfont\'s', async () => {
  const large = path.join(work, 'large.ttf');
  fs.writeFileSync(large, PaddedFont(fs.readFileSync(Fonts.dejaVuSans), 40 << 20));
  const page = await OpenPage(browser, server.origin);
  await page.evaluate(() => {
    const message = document.getElementById('message');
    const faces = document.getElementById('face');
    window.seen = { messages: [], frames: [] };
    new MutationObserver(() => window.seen.messages.push(message.textContent))
        .observe(message, { childList: true, characterData: true, subtree: true });
    const Frame = () => {
      window.seen.frames.push({ message: message.textContent, faces: faces.options.length,
                                drawn: window.tavrelPage.drawn });
      requestAnimationFrame(Frame);
    };
    requestAnimationFrame(Frame);
  });
  await ChooseFontFile(page, large);
  const { messages, frames } = await page.evaluate(() => window.seen);
  assert.match(messages[0], /^Reading large\.ttf \(40\.\d MB\)…$/);
  const opening = frames.findIndex((frame) => /^Opening the faces of large\.ttf \(40\.\d MB\)…$/.test(frame.message));
  const listed = frames.findIndex((frame) => frame.message === 'large.ttf: 1 face');
  assert.ok(opening >= 0, `no frame showed the opening: ${JSON.stringify(frames.map((f) => f.message))}`);
  assert.ok(listed > opening, `no frame showed the face list after the opening`);
  assert.deepEqual(frames[opening], { message: frames[opening].message, faces: 0, drawn: 0 });
  assert.deepEqual(frames[listed], { message: 'large.ttf: 1 face', faces: 1, drawn: 0 });
  const { bytes } = await Download(page, 'Save to File');
  const expected = Gdfont(['convert', '--font-file', large, '--codepage',
                           await page.$eval('::-p-aria(Code page)', (s) => s.value)]);
  assert.ok(bytes.equals(expected), 'the download differs from gdfont\'s file');
  await page.close();
});

test('after a file that is no font, the font before still draws and saves its cells', async () => {
  const page = await OpenPage(browser, server.origin);
  const notAFont = path.join(work, 'broken.otf');
  fs.writeFileSync(notAFont, Buffer.from('OTTO\0\x01\0\0 cut short'));
  await ChooseFontFile(page, Fonts.liberationSerif);
  await ChooseFontFile(page, notAFont);
  assert.match(await page.$eval('#message', (element) => element.textContent), /broken\.otf/);
  await Redrawn(page, () => Type(page, 'Height', '20'));
  assert.equal(await page.evaluate(() => window.tavrelPage.error), '');
  const { bytes } = await Download(page, 'Save to File');
  const expected = Gdfont(['convert', '--font-file', Fonts.liberationSerif, '--height', '20',
                           '--codepage', await page.$eval('::-p-aria(Code page)', (s) => s.value)]);
  assert.ok(bytes.equals(expected), 'the download differs from gdfont\'s file of the font before');
  await page.close();
});

// A WOFF made from a TrueType file by fontTools (its tables zlib-compressed): the same bytes as
// gdfont writes for the TrueType file itself.
const WoffCases = [
  { font: 'liberationSerif', height: '16', width: '10', styles: [] },
  { font: 'dejaVuSans', height: '22', width: '13', styles: ['Bold', 'Italic'] },
];

for (const c of WoffCases) {
  test(`a WOFF file saves what gdfont writes for its TrueType file: ${path.basename(Fonts[c.font])} ${c.styles.join('+') || 'plain'}`, async () => {
    const woff = path.join(work, path.basename(Fonts[c.font], '.ttf') + '.woff');
    execFileSync(path.join(process.env.GDF_SOURCE_DIR, 'web/tests/woff-of.py'), [Fonts[c.font], woff]);
    assert.equal(fs.readFileSync(woff).toString('latin1', 0, 4), 'wOFF');
    const page = await OpenPage(browser, server.origin);
    await ChooseFontFile(page, woff);
    assert.equal(await page.evaluate(() => window.tavrelPage.error), '');
    await Redrawn(page, () => Type(page, 'Height', c.height));
    await Redrawn(page, () => Type(page, 'Char Width', c.width));
    for (const style of Styles) {
      await SetPressed(page, style, c.styles.includes(style));
    }
    const { bytes } = await Download(page, 'Save to File');
    const expected = Gdfont(['convert', '--font-file', Fonts[c.font], '--height', c.height,
                             '--width', c.width, '--codepage',
                             await page.$eval('::-p-aria(Code page)', (s) => s.value),
                             ...c.styles.map((style) => '--' + style.toLowerCase())]);
    assert.ok(bytes.equals(expected), 'the download differs from gdfont\'s file of the TrueType font');
    await page.close();
  });
}
