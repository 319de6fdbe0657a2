// Tavrel's page: the controls of the window, a font file from the user, and the preview drawn by
// the WebAssembly module (tavrel.js). Every change asks for one rebuild, run once the event
// that caused it has been handled, as the window's deferred rebuild does.
'use strict';

(function () {
  const HeightItems = [6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 72];
  const WidthItems = [4, 6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40];
  const FoxText = 'The quick brown fox jumped over the lazy dog';
  // Files this large take a moment to read; the page says so while it reads them.
  const LargeFile = 8 << 20;

  const $ = (id) => document.getElementById(id);
  const controls = {
    file: $('fontFile'), face: $('face'), height: $('height'), width: $('width'),
    size: $('size'), colour: $('colour'), codePage: $('codePage'), testText: $('testText'),
    save: $('save'), message: $('message'), canvas: $('preview'), box: $('previewBox'),
  };
  const styleButtons = ['bold', 'italic', 'underline', 'strikeout'].map($);

  let module = null;
  let fontLoaded = false;
  let fileName = '';
  let fileCount = 0;
  let rebuildPending = false;
  let saveEnabled = false;
  // For the tests and the benchmark: how many previews have been drawn, and the last failure.
  const state = { drawn: 0, refused: 0, error: '', ready: false };
  window.tavrelPage = state;

  function Fill(list, items) {
    for (const item of items) {
      const option = document.createElement('option');
      option.value = String(item);
      list.appendChild(option);
    }
  }

  function Pad(n) {
    return String(n).padStart(2, '0');
  }

  // "Right now it's " and the start-up time as "d mmm yyyy  hh:nn:ss", the month abbreviated
  // in the user's language.
  function RightNowText(now) {
    const month = new Intl.DateTimeFormat(undefined, { month: 'short' }).format(now);
    return "Right now it's " + now.getDate() + ' ' + month + ' ' + now.getFullYear() + '  ' +
        Pad(now.getHours()) + ':' + Pad(now.getMinutes()) + ':' + Pad(now.getSeconds());
  }

  function Mode() {
    return document.querySelector('input[name="mode"]:checked').value;
  }

  function Styles() {
    return styleButtons.reduce(
        (bits, button, i) => bits | (button.getAttribute('aria-pressed') === 'true' ? 1 << i : 0), 0);
  }

  function Say(text, isError) {
    controls.message.textContent = text;
    controls.message.classList.toggle('error', Boolean(isError));
  }

  // Font pixels are whole device pixels: one each below 200 % zoom, two from 200 %, and so on.
  function PixelFactor() {
    return Math.max(1, Math.floor(window.devicePixelRatio || 1));
  }

  // The largest number of device pixels up to available whose size in CSS pixels the layout
  // holds exactly (in its 1/64 px units): a canvas of that size is shown one to one, where one
  // of a size between two units would be resampled, a row or column doubled or dropped.
  function WholeDevicePixels(available, ratio) {
    for (let device = available; device > Math.max(0, available - 256); --device) {
      const units = device * 64 / ratio;
      if (Math.abs(units - Math.round(units)) < 1e-6) {
        return device;
      }
    }
    return available;
  }

  // The box's size in CSS pixels, kept up to date by a ResizeObserver, so that a rebuild need
  // not wait for the layout of the controls it follows.
  let boxSize = null;

  // The canvas covers whole device pixels of the box, its backing store one to one with them.
  function PreviewSize() {
    const ratio = window.devicePixelRatio || 1;
    const box = boxSize || controls.box.getBoundingClientRect();
    const device = { width: WholeDevicePixels(Math.max(1, Math.floor(box.width * ratio)), ratio),
                     height: WholeDevicePixels(Math.max(1, Math.floor(box.height * ratio)), ratio) };
    const factor = PixelFactor();
    return { device, factor, width: Math.floor(device.width / factor),
             height: Math.floor(device.height / factor) };
  }

  // The picture at the factor's size for the preview's canvas, kept between redraws.
  let scaledSource = null;

  function Draw(picture, size) {
    const canvas = controls.canvas;
    const ratio = window.devicePixelRatio || 1;
    // A canvas given its size again, even the same one, is cleared and its store allocated anew.
    if (canvas.width !== size.device.width || canvas.height !== size.device.height) {
      canvas.width = size.device.width;
      canvas.height = size.device.height;
    }
    canvas.style.width = size.device.width / ratio + 'px';
    canvas.style.height = size.device.height / ratio + 'px';
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#ffffff';
    const covered = { width: picture.width * size.factor, height: picture.height * size.factor };
    // The picture replaces what it covers; the device pixels beyond a whole font pixel are white.
    if (covered.width < canvas.width) {
      context.fillRect(covered.width, 0, canvas.width - covered.width, canvas.height);
    }
    if (covered.height < canvas.height) {
      context.fillRect(0, covered.height, canvas.width, canvas.height - covered.height);
    }
    if (picture.width > 0 && picture.height > 0) {
      // A view of the module's memory, not a copy; it is drawn before the module runs again.
      const pixels = picture.pixels;
      const image = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length),
                                  picture.width, picture.height);
      if (size.factor === 1) {
        context.putImageData(image, 0, 0);
      } else {
        if (!scaledSource) {
          scaledSource = document.createElement('canvas');
        }
        if (scaledSource.width !== picture.width || scaledSource.height !== picture.height) {
          scaledSource.width = picture.width;
          scaledSource.height = picture.height;
        }
        scaledSource.getContext('2d').putImageData(image, 0, 0);
        context.drawImage(scaledSource, 0, 0, covered.width, covered.height);
      }
    }
  }

  function SetSaveEnabled(enabled) {
    saveEnabled = enabled;
    controls.save.disabled = !(enabled && fontLoaded);
  }

  function Rebuild() {
    rebuildPending = false;
    if (!module || !fontLoaded) {
      return;
    }
    const size = PreviewSize();
    const face = controls.face.value;
    const codePage = Number(controls.codePage.value);
    let answer;
    if (Mode() === 'cell') {
      answer = module.rebuild(face, controls.height.value, controls.width.value, Styles(), codePage,
                              controls.testText.value, size.width, size.height);
      if (!answer.error) {
        SetSaveEnabled(answer.save);
      }
    } else {
      const colour = parseInt(controls.colour.value.slice(1), 16);
      // The colour as stored: red in the lowest byte.
      const stored = ((colour & 0xff) << 16) | (colour & 0xff00) | (colour >> 16);
      answer = module.sheet(face, Number(controls.size.value), Styles(), codePage, stored,
                            size.width, size.height);
      SetSaveEnabled(!answer.error);
    }
    if (answer.error) {
      state.error = answer.error;
      Say(answer.error, true);
      if (Mode() === 'font') {
        SetSaveEnabled(false);
      }
      return;
    }
    state.error = '';
    if (controls.message.classList.contains('error')) {
      Say('');
    }
    Draw(answer, size);
    state.drawn++;
    document.dispatchEvent(new CustomEvent('previewdrawn'));
  }

  // A message to the page's own port runs the rebuild as a task of its own, after the event
  // that asked for it; a timer would wait for its clamp (4 ms and more).
  const rebuildChannel = new MessageChannel();
  rebuildChannel.port1.onmessage = Rebuild;

  function RequestRebuild() {
    if (!rebuildPending) {
      rebuildPending = true;
      rebuildChannel.port2.postMessage(null);
    }
  }

  function SafeName(name) {
    let safe = name.replace(/[\/\0]/g, '_').replace(/[\x00-\x1f\x7f-\x9f]/g, '?');
    if (safe.startsWith('-') || safe.startsWith('.')) {
      safe = '_' + safe.slice(1);
    }
    return safe || '_';
  }

  function Download(bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = SafeName(controls.face.value) + '.gdf';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  function Save() {
    if (controls.save.disabled) {
      return;
    }
    const answer = Mode() === 'cell'
        ? module.savedFile()
        : module.generatedFile(controls.face.value, Number(controls.size.value), Styles(),
                               Number(controls.codePage.value));
    if (answer.error) {
      Say(answer.error, true);
      return;
    }
    Download(answer.bytes);
  }

  function ShowFaces(faces) {
    const list = controls.face;
    list.textContent = '';
    for (const face of faces) {
      const option = document.createElement('option');
      option.value = face;
      option.textContent = face;
      list.appendChild(option);
    }
    list.disabled = false;
  }

  // Reads a font file the user picked or dropped. A file that is no font leaves the faces and
  // the preview of the last good one as they were.
  function OpenFile(file) {
    if (!file || !module) {
      return;
    }
    const megabytes = (file.size / 1048576).toFixed(1);
    Say(file.size >= LargeFile ? 'Reading ' + file.name + ' (' + megabytes + ' MB)…'
                               : 'Reading ' + file.name + '…');
    const reader = new FileReader();
    reader.onprogress = (event) => {
      if (event.lengthComputable && file.size >= LargeFile) {
        Say('Reading ' + file.name + ': ' + Math.round(100 * event.loaded / event.total) + ' %');
      }
    };
    reader.onerror = () => {
      Say('Cannot read ' + file.name + ': ' + reader.error.message, true);
      state.refused++;
    };
    reader.onload = () => {
      if (file.size >= LargeFile) {
        Say('Opening the faces of ' + file.name + ' (' + megabytes + ' MB)…');
      }
      // The message is shown before the module is busy with the file.
      requestAnimationFrame(() => setTimeout(() => Open(file.name, new Uint8Array(reader.result)), 0));
    };
    reader.readAsArrayBuffer(file);
  }

  function Open(name, bytes) {
    const folder = '/fonts/' + (++fileCount);
    const path = folder + '/' + SafeName(name);
    module.FS.mkdirTree(folder);
    // The file system keeps the bytes read, not a copy of them: a large font costs no copying.
    module.FS.writeFile(path, bytes, { canOwn: true });
    const answer = module.openFontFile(path, name);
    if (answer.error) {
      module.FS.unlink(path);
      Say(answer.error, true);
      state.error = answer.error;
      state.refused++;
      return;
    }
    if (fileName) {
      module.FS.unlink(fileName);
    }
    fileName = path;
    fontLoaded = true;
    state.error = '';
    ShowFaces(answer.faces);
    Say(name + ': ' + answer.faces.length + (answer.faces.length === 1 ? ' face' : ' faces'));
    // The faces are shown before the cells are drawn, which takes a while for a large font.
    requestAnimationFrame(() => RequestRebuild());
  }

  function ChangeMode() {
    const font = Mode() === 'font';
    $('cellControls').hidden = font;
    $('testControls').hidden = font;
    $('fontControls').hidden = !font;
    $('sheetLabel').hidden = !font;
    controls.save.textContent = font ? 'Generate fontfile' : 'Save to File';
    RequestRebuild();
  }

  function Start() {
    Fill($('heights'), HeightItems);
    Fill($('widths'), WidthItems);
    Fill($('testTexts'), [FoxText, RightNowText(new Date())]);
    controls.testText.value = FoxText;

    for (const button of styleButtons) {
      button.addEventListener('click', () => {
        const down = button.getAttribute('aria-pressed') !== 'true';
        button.setAttribute('aria-pressed', String(down));
        RequestRebuild();
      });
    }
    for (const input of [controls.height, controls.width, controls.testText, controls.size,
                         controls.colour]) {
      input.addEventListener('input', RequestRebuild);
    }
    for (const select of [controls.face, controls.codePage]) {
      select.addEventListener('change', RequestRebuild);
    }
    for (const radio of document.querySelectorAll('input[name="mode"]')) {
      radio.addEventListener('change', ChangeMode);
    }
    controls.save.addEventListener('click', Save);
    controls.file.addEventListener('change', () => OpenFile(controls.file.files[0]));
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      if (event.dataTransfer && event.dataTransfer.files.length > 0) {
        OpenFile(event.dataTransfer.files[0]);
      }
    });
    new ResizeObserver((entries) => {
      const size = entries[entries.length - 1].contentRect;
      boxSize = { width: size.width, height: size.height };
      RequestRebuild();
    }).observe(controls.box);
    // A change of zoom that keeps the window's size changes the pixel ratio alone.
    let ratioQuery = null;
    const WatchRatio = () => {
      if (ratioQuery) {
        ratioQuery.removeEventListener('change', OnRatio);
      }
      ratioQuery = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      ratioQuery.addEventListener('change', OnRatio);
    };
    const OnRatio = () => {
      WatchRatio();
      RequestRebuild();
    };
    WatchRatio();

    TavrelModule().then((instance) => {
      module = instance;
      const language = (navigator.language || 'en').replace('-', '_');
      const codePage = String(module.ansiCodePage(language));
      if ([...controls.codePage.options].some((option) => option.value === codePage)) {
        controls.codePage.value = codePage;
      }
      state.readyAt = performance.now();
      state.ready = true;
      Say('Choose a font file, or drop one onto the page.');
      document.dispatchEvent(new CustomEvent('tavrelready'));
    });
  }

  Start();
})();
