// The calls the web host makes into its page (host/web_page.h). What concerns the document is
// the page script's (zq49-page.js, as Module.zq49Page); the program's sleeps and its files are
// here, beside the runtime.
mergeInto(LibraryManager.library, {
  $zq49Bridge__postset: 'zq49Bridge.init();',
  $zq49Bridge: {
    wake: null,
    channel: null,
    keptReady: false,
    syncing: null,
    init: function() {
      zq49Bridge.syncing = Promise.resolve();
    },
    page: function() {
      return Module['zq49Page'];
    },
  },

  // A wake-up must never start from inside compiled code (an input callback): it waits for the
  // page's next microtask.
  zq49_sleep__deps: ['$zq49Bridge'],
  zq49_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        if (timer) clearTimeout(timer);
        zq49Bridge.wake = null;
        wakeUp();
      };
      zq49Bridge.wake = function() { Promise.resolve().then(finish); };
      if (ms >= 0) timer = setTimeout(finish, ms);
    });
  },

  zq49_wake__deps: ['$zq49Bridge'],
  zq49_wake: function() {
    if (zq49Bridge.wake) zq49Bridge.wake();
  },

  // A message comes back sooner than a timer of 0 ms, which the browser stretches when nested.
  zq49_yield__deps: ['$zq49Bridge'],
  zq49_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!zq49Bridge.channel) zq49Bridge.channel = new MessageChannel();
      zq49Bridge.channel.port1.onmessage = function() { wakeUp(); };
      zq49Bridge.channel.port2.postMessage(0);
    });
  },

  zq49_started__deps: ['$zq49Bridge'],
  zq49_started: function() { zq49Bridge.page().started(); },
  zq49_idle__deps: ['$zq49Bridge'],
  zq49_idle: function() { zq49Bridge.page().idle(); },
  zq49_show_frame__deps: ['$zq49Bridge'],
  zq49_show_frame: function(rgba, width, height) {
    zq49Bridge.page().showFrame(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                          width, height);
  },
  zq49_console__deps: ['$zq49Bridge'],
  zq49_console: function(text, size) { zq49Bridge.page().console(UTF8ToString(text, size)); },
  zq49_error__deps: ['$zq49Bridge'],
  zq49_error: function(text, size) { zq49Bridge.page().failed(UTF8ToString(text, size)); },
  zq49_ended__deps: ['$zq49Bridge'],
  zq49_ended: function(code) { zq49Bridge.page().ended(code); },
  zq49_toggle_full_screen__deps: ['$zq49Bridge'],
  zq49_toggle_full_screen: function() { zq49Bridge.page().toggleFullScreen(); },
  zq49_save_capture__deps: ['$zq49Bridge'],
  zq49_save_capture: function() { zq49Bridge.page().saveCapture(); },

  zq49_audio_limits__deps: ['$zq49Bridge'],
  zq49_audio_limits: function(lead, most) { zq49Bridge.page().audio.limits(lead, most); },
  zq49_audio_play__deps: ['$zq49Bridge'],
  zq49_audio_play: function(stereo, frames) {
    zq49Bridge.page().audio.play(HEAP16.subarray(stereo >> 1, (stereo >> 1) + frames * 2));
  },
  zq49_audio_queued__deps: ['$zq49Bridge'],
  zq49_audio_queued: function() { return zq49Bridge.page().audio.queuedFrames(); },

  // Without the browser's storage (a private window, say) the reader runs on without it.
  zq49_restore_kept__deps: ['$zq49Bridge', '$IDBFS'],
  zq49_restore_kept: function(keptPath, namesText) {
    var kept = UTF8ToString(keptPath);
    var names = UTF8ToString(namesText).split('\n').filter(function(name) { return name; });
    return Asyncify.handleSleep(function(wakeUp) {
      try {
        FS.mkdir(kept);
        FS.mount(IDBFS, {}, kept);
      } catch (e) {
        console.warn('zq49: the browser keeps no files here: ' + e);
        wakeUp();
        return;
      }
      FS.syncfs(true, function(error) {
        if (error) {
          console.warn('zq49: the browser keeps no files here: ' + error);
        } else {
          zq49Bridge.keptReady = true;
          names.forEach(function(name) {
            var from = kept + '/' + name;
            if (FS.analyzePath(from).exists) FS.writeFile(name, FS.readFile(from));
          });
        }
        wakeUp();
      });
    });
  },

  // One store to the browser at a time, in the order the files were finished.
  zq49_keep__deps: ['$zq49Bridge'],
  zq49_keep: function(keptPath, fileName) {
    if (!zq49Bridge.keptReady) return;
    var kept = UTF8ToString(keptPath);
    var name = UTF8ToString(fileName);
    try {
      FS.writeFile(kept + '/' + name, FS.readFile(name));
    } catch (e) {
      console.warn('zq49: cannot keep ' + name + ': ' + e);
      return;
    }
    zq49Bridge.syncing = zq49Bridge.syncing.then(function() {
      return new Promise(function(resolve) {
        FS.syncfs(false, function(error) {
          if (error) console.warn('zq49: cannot keep ' + name + ': ' + error);
          resolve();
        });
      });
    });
  },

  zq49_offer_download__deps: ['$zq49Bridge'],
  zq49_offer_download: function(fileName) {
    var name = UTF8ToString(fileName);
    var bytes;
    try {
      bytes = FS.readFile(name);
    } catch (e) {
      console.warn('zq49: cannot read ' + name + ': ' + e);
      return;
    }
    zq49Bridge.page().offerDownload(name, bytes);
  },
});
