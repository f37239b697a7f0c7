// The page around the reader: the screen canvas laid out 4:3 in the window, the frame drawn onto
// it, the sound worklet, downloads, full screen, and window.zq49, the page's face to tests.
(function () {
  'use strict';

  const stage = document.getElementById('zq49-stage');
  const screen = document.getElementById('zq49-screen');
  const frame = document.getElementById('zq49-frame');
  const hint = document.getElementById('zq49-hint');
  const loading = document.getElementById('zq49-loading');
  const message = document.getElementById('zq49-message');
  const messageText = document.getElementById('zq49-message-text');
  const frameContext = frame.getContext('2d');
  const screenContext = screen.getContext('2d');
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d');
  const largestPrescale = 8192;

  const sameSaveMs = 1000;
  const lastOffers = new Map();

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  let idleWaiters = [];
  let shown = false;
  let captures = 0;
  let consoleLine = '';

  const zq49 = {
    state: 'loading',
    idle: 0,
    frames: 0,
    whenIdle() {
      return new Promise((resolve) => idleWaiters.push(resolve));
    },
    frameCanvas: frame,
    audio: {running: false, played: 0, dropped: 0, peak: 0},
    downloads: [],
    error: null,
  };
  window.zq49 = zq49;

  // The largest 4:3 area in the window, in whole CSS pixels so that a page point maps to the
  // logical screen exactly; centred, but on top on an upright screen.
  function layout() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    let w = width;
    let h = Math.floor(width * 3 / 4);
    if (width * 3 > height * 4) {
      h = height;
      w = Math.floor(height * 4 / 3);
    }
    const top = height > width ? 0 : Math.floor((height - h) / 2);
    screen.style.left = Math.floor((width - w) / 2) + 'px';
    screen.style.top = top + 'px';
    screen.style.width = w + 'px';
    screen.style.height = h + 'px';
    const ratio = window.devicePixelRatio || 1;
    screen.width = Math.max(1, Math.round(w * ratio));
    screen.height = Math.max(1, Math.round(h * ratio));
    draw();
  }

  // As the window draws: whole factors with nearest pixels, then one smooth step to the size.
  function draw() {
    const W = screen.width;
    const H = screen.height;
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, W, H);
    if (!shown) return;
    const w = frame.width;
    const h = frame.height;
    const fx = Math.max(1, Math.ceil(W / w));
    const fy = Math.max(1, Math.ceil(H / h));
    const exact = w * fx === W && h * fy === H;
    if (exact || w * fx > largestPrescale || h * fy > largestPrescale) {
      screenContext.imageSmoothingEnabled = !exact;
      screenContext.drawImage(frame, 0, 0, W, H);
      return;
    }
    if (prescaled.width !== w * fx || prescaled.height !== h * fy) {
      prescaled.width = w * fx;
      prescaled.height = h * fy;
    }
    prescaledContext.imageSmoothingEnabled = false;
    prescaledContext.drawImage(frame, 0, 0, prescaled.width, prescaled.height);
    screenContext.imageSmoothingEnabled = true;
    screenContext.drawImage(prescaled, 0, 0, W, H);
  }

  function download(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function showMessage(text, failed) {
    loading.hidden = true;
    messageText.textContent = text;
    message.classList.toggle('failed', failed);
    message.hidden = false;
  }

  // The sound starts with the user's first key or click, as browsers want it.
  const audio = {
    context: null,
    node: null,
    lead: 0,
    most: Infinity,
    queueEnd: 0, // the context's time at which what went to the worklet has played

    limits(lead, most) {
      this.lead = lead;
      this.most = most;
    },

    start() {
      if (this.context) {
        if (this.context.state !== 'running') this.context.resume();
        return;
      }
      try {
        this.context = new AudioContext({sampleRate: 48000, latencyHint: 'interactive'});
      } catch (e) {
        console.warn('zq49: no sound: ' + e);
        return;
      }
      const context = this.context;
      context.onstatechange = () => this.update();
      context.audioWorklet.addModule('zq49-audio.js').then(() => {
        const node = new AudioWorkletNode(context, 'zq49-player', {
          numberOfInputs: 0,
          numberOfOutputs: 1,
          outputChannelCount: [2],
          processorOptions: {lead: this.lead, most: this.most},
        });
        node.onprocessorerror = (e) => console.warn('zq49: the sound stopped: ' + e);
        node.port.onmessage = (m) => {
          zq49.audio.played = m.data.played;
          zq49.audio.dropped = m.data.dropped;
          zq49.audio.peak = m.data.peak;
        };
        node.connect(context.destination);
        this.node = node;
        this.update();
      }).catch((e) => console.warn('zq49: no sound: ' + e));
      if (context.state !== 'running') context.resume();
    },

    update() {
      zq49.audio.running = !!this.node && this.context.state === 'running';
      if (zq49.audio.running) hint.hidden = true;
    },

    // The worklet's queue is followed here on the context's clock, as the worklet keeps it: a
    // start or a starve gets the lead of silence, a backlog beyond the most is dropped. The
    // clock moves only while sound is rendered, so a stalled worklet is never taken for one
    // that needs more.
    play(samples) {
      if (!zq49.audio.running) return;
      const frames = samples.length / 2;
      const copy = samples.slice();
      this.node.port.postMessage(copy, [copy.buffer]); // copy is empty from here on
      const rate = this.context.sampleRate;
      const now = this.context.currentTime;
      let queued = Math.max(0, this.queueEnd - now) * rate;
      if (queued > this.most) queued = 0;
      if (queued === 0) queued = this.lead;
      this.queueEnd = now + (queued + frames) / rate;
    },

    // How many frames the worklet has yet to play; -1 while there is no sound.
    queuedFrames() {
      if (!zq49.audio.running) return -1;
      return Math.max(0, this.queueEnd - this.context.currentTime) * this.context.sampleRate;
    },
  };

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch((e) => console.warn('zq49: no full screen: ' + e));
    }
  }

  const page = {
    audio,
    started() {
      zq49.state = 'running';
      loading.hidden = true;
    },
    idle() {
      zq49.idle += 1;
      const waiters = idleWaiters;
      idleWaiters = [];
      for (const resolve of waiters) resolve(zq49.idle);
    },
    showFrame(rgba, width, height) {
      if (frame.width !== width || frame.height !== height) {
        frame.width = width;
        frame.height = height;
      }
      frameContext.putImageData(new ImageData(rgba, width, height), 0, 0);
      shown = true;
      zq49.frames += 1;
      draw();
    },
    console(text) {
      consoleLine += text;
      const lines = consoleLine.split('\n');
      consoleLine = lines.pop();
      for (const line of lines) console.log(line.replace(/\r$/, ''));
    },
    failed(reason) {
      if (zq49.state === 'failed') return;
      zq49.error = reason;
      zq49.state = 'failed';
      showMessage(reason, true);
    },
    ended() {
      if (zq49.state === 'failed') return;
      zq49.state = 'ended';
      showMessage('Az olvasó véget ért.', false);
    },
    toggleFullScreen,
    saveCapture() {
      if (!shown) return;
      captures += 1;
      const name = 'zq49-' + String(captures).padStart(4, '0') + '.png';
      frame.toBlob((blob) => blob && download(name, blob), 'image/png');
    },
    // Save mode writes its item again at each look while the button stays down: the same
    // bytes under the same name within a moment of the last write are one download.
    offerDownload(name, bytes) {
      const now = performance.now();
      const last = lastOffers.get(name);
      lastOffers.set(name, {bytes, at: now});
      if (last && now - last.at < sameSaveMs && sameBytes(last.bytes, bytes)) return;
      download(name, new Blob([bytes], {type: 'application/octet-stream'}));
      zq49.downloads.push(name);
    },
  };

  for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend'])
    window.addEventListener(type, () => audio.start(), true);
  screen.addEventListener('contextmenu', (e) => e.preventDefault());
  document.getElementById('zq49-full').addEventListener('click', (e) => {
    toggleFullScreen();
    e.currentTarget.blur();
  });
  document.getElementById('zq49-again').addEventListener('click', () => location.reload());
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  window.addEventListener('error', (e) => {
    if (zq49.state === 'loading' || zq49.state === 'running') page.failed(String(e.message));
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (zq49.state === 'loading' || zq49.state === 'running') page.failed(String(e.reason));
  });
  layout();

  window.Module = {
    canvas: screen,
    zq49Page: page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      if (text && zq49.state === 'loading') loading.textContent = text;
    },
    onAbort: (what) => page.failed('A program leállt: ' + what),
  };
})();
