// The page's sound: the kits' 16-bit stereo, posted by the page as it comes, played from a queue.
// A queue that starts (or starved) gets a little silence first; one that grew far too long is
// dropped, so that sound stays in step with the picture. Every few blocks the page hears how
// much was played and dropped, and how loud the last quarter second was, when that changed: a
// silent worklet leaves the page's main thread alone.
const reportEvery = 8;    // blocks of 128 frames
const peakBlocks = 94;    // 250 ms of blocks at 48 kHz

class Zq49Player extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const limits = options.processorOptions || {};
    this.lead = limits.lead || 0;
    this.most = limits.most || Infinity;
    this.pieces = [];     // {samples: Int16Array or null for silence, frames, at}
    this.queued = 0;      // frames, silence included
    this.played = 0;
    this.dropped = 0;
    this.peaks = new Uint16Array(peakBlocks);
    this.block = 0;
    this.reported = {played: 0, dropped: 0, peak: 0};
    this.port.onmessage = (message) => this.take(message.data);
  }

  take(samples) {
    const frames = samples.length / 2;
    if (this.queued > this.most) {
      for (const piece of this.pieces) if (piece.samples) this.dropped += piece.frames - piece.at;
      this.pieces = [];
      this.queued = 0;
    }
    if (this.queued === 0 && this.lead > 0) {
      this.pieces.push({samples: null, frames: this.lead, at: 0});
      this.queued += this.lead;
    }
    this.pieces.push({samples, frames, at: 0});
    this.queued += frames;
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    let peak = 0;
    let i = 0;
    while (i < left.length && this.pieces.length > 0) {
      const piece = this.pieces[0];
      const n = Math.min(left.length - i, piece.frames - piece.at);
      if (piece.samples) {
        const s = piece.samples;
        for (let k = 0; k < n; ++k) {
          const l = s[2 * (piece.at + k)];
          const r = s[2 * (piece.at + k) + 1];
          left[i + k] = l / 32768;
          right[i + k] = r / 32768;
          peak = Math.max(peak, Math.abs(l), Math.abs(r));
        }
        this.played += n;
      } else {
        left.fill(0, i, i + n);
        right.fill(0, i, i + n);
      }
      piece.at += n;
      i += n;
      this.queued -= n;
      if (piece.at === piece.frames) this.pieces.shift();
    }
    left.fill(0, i);
    right.fill(0, i);
    this.peaks[this.block % peakBlocks] = peak;
    if (++this.block % reportEvery === 0) this.report();
    return true;
  }

  report() {
    const now = {played: this.played, dropped: this.dropped, peak: Math.max(...this.peaks)};
    const last = this.reported;
    if (now.played === last.played && now.dropped === last.dropped && now.peak === last.peak) return;
    this.reported = now;
    this.port.postMessage(now);
  }
}

registerProcessor('zq49-player', Zq49Player);
