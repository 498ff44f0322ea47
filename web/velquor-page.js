// The page around the game: loading bar, the save folder in IndexedDB,
// sound unlocked at the first tap, the back gesture, full screen, the text
// field of a phone's keyboard, sharing, and the figures the browser test reads.
"use strict";

(function () {
  var SAVE_ROOT = "/velquor"; // the game's writable folder, kept in IndexedDB
  var query = new URLSearchParams(window.location.search);
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $("canvas");
  var started = performance.now();

  // ---- notices (the page tells each kind of trouble once)
  var told = {};
  function notice(kind, text, seconds) {
    if (told[kind]) return;
    told[kind] = true;
    var box = $("notice");
    box.textContent = text;
    box.hidden = false;
    if (seconds) setTimeout(function () { box.hidden = true; told[kind] = false; }, seconds * 1000);
  }

  // ---- figures for the status and the browser test
  var stats = {
    firstFrameMs: null, // page start to the first drawn frame
    frames: 0,
    frameMs: [], // the last 600 frames' update-and-draw times
    heapPeakBytes: 0,
    // renamed: the last files a save put in place (a save writes a temporary file, then renames it).
    saves: { synced: 0, failed: 0, pending: false, lastError: null, mounted: false, renamed: [], count: {} },
  };

  // ---- the save folder: MEMFS in the page, copied to IndexedDB after each write.
  // One IndexedDB transaction carries every changed file of a sync, so a tab
  // closed or reloaded at any moment keeps the last complete set.
  var syncing = false;
  var syncAgain = false;
  var syncTimer = null;
  function storageFailed(err) {
    stats.saves.failed++;
    stats.saves.lastError = String(err && (err.message || err.name || err));
    console.warn("saves: the browser's storage refused the save folder: " + stats.saves.lastError);
    notice("storage", "この端末のブラウザにセーブを書き込めません（容量不足か、保存が許可されていません）。" +
      "このページを閉じると、ここまでの進行は失われます。");
  }
  function syncSaves() {
    syncTimer = null;
    if (!stats.saves.mounted) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    stats.saves.pending = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) storageFailed(err); else stats.saves.synced++;
      if (syncAgain) { syncAgain = false; scheduleSync(); } else { stats.saves.pending = false; }
    });
  }
  function scheduleSync() {
    stats.saves.pending = true;
    // After the frame that wrote: a save's temporary file, its rename and
    // the rest of the frame's writes go in one transaction.
    if (syncTimer === null) syncTimer = setTimeout(syncSaves, 0);
  }
  function inSaveRoot(path) { return typeof path === "string" && path.indexOf(SAVE_ROOT + "/") === 0; }
  function watchWrites() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && inSaveRoot(stream.path);
      var r = close.apply(this, arguments);
      if (wrote) scheduleSync();
      return r;
    };
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      if (inSaveRoot(from) || inSaveRoot(to)) {
        stats.saves.renamed.push({ path: to, frame: stats.frames });
        stats.saves.count[to] = (stats.saves.count[to] || 0) + 1;
        if (stats.saves.renamed.length > 20) stats.saves.renamed.shift();
        scheduleSync();
      }
      return r;
    };
    FS.unlink = function (path) {
      var r = unlink.apply(this, arguments);
      if (inSaveRoot(path)) scheduleSync();
      return r;
    };
    FS.rmdir = function (path) {
      var r = rmdir.apply(this, arguments);
      if (inSaveRoot(path)) scheduleSync();
      return r;
    };
  }
  function mountSaves() {
    FS.mkdir(SAVE_ROOT);
    FS.mount(IDBFS, {}, SAVE_ROOT);
    addRunDependency("velquor-saves");
    FS.syncfs(true, function (err) {
      if (err) {
        // Private windows and blocked storage: the game runs, its saves last as long as the tab.
        storageFailed(err);
      } else {
        stats.saves.mounted = true;
      }
      watchWrites();
      removeRunDependency("velquor-saves");
    });
  }

  // ---- the game's command line and environment
  function frameArgument() {
    var w = Math.max(1, Math.round(window.innerWidth));
    var h = Math.max(1, Math.round(window.innerHeight));
    return w + "x" + h;
  }
  function setEnvironment() {
    // ?fixed: every frame advances by the same step (repeatable browser tests).
    if (query.has("fixed")) ENV.VELQUOR_FIXED_STEP = "1";
    // ?renderer=software: SDL's software renderer instead of WebGL.
    if (query.get("renderer") === "software") ENV.VELQUOR_RENDERER = "software";
    ENV.LANG = "ja_JP.UTF-8";
  }

  // ---- loading bar (emscripten reports "Downloading data... (n/total)")
  function setStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (m) {
      var pct = Math.min(100, (100 * Number(m[1])) / Math.max(1, Number(m[2])));
      $("loading-fill").style.width = pct.toFixed(1) + "%";
      $("loading-text").textContent = "読み込み中… " + Math.floor(pct) + "%";
    } else if (text) {
      $("loading-text").textContent = "準備中…";
    }
  }

  // ---- sound: the page makes the audio context SDL plays into, at the rate
  // the game's sounds are recorded at (32 kHz): SDL_mixer opens at the
  // context's rate, and decodes every sound into it when it is preloaded, so
  // at the browser's own rate (48 kHz mostly) each preload would also be
  // resampled on the main thread (twice the time of the decoding itself).
  // The browser resamples to the speakers on its own audio thread instead.
  var SOUND_RATE = 32000;
  function makeAudioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return {};
    try {
      return { audioContext: new Context({ sampleRate: SOUND_RATE }) };
    } catch (e) {
      console.warn("sound: no audio context at " + SOUND_RATE + " Hz (" + e.message + "); SDL makes its own");
      return {};
    }
  }

  // ---- sound: browsers start an audio context only after the player's gesture
  function unlockAudio() {
    var sdl = window.Module && Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
    if (ctx && ctx.state === "running") {
      ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (t) {
        window.removeEventListener(t, unlockAudio, true);
      });
    }
  }
  ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (t) {
    window.addEventListener(t, unlockAudio, true);
  });

  // ---- the back gesture of the browser is the phone's back key
  function armBack() { history.pushState({ velquor: true }, ""); }
  window.addEventListener("popstate", function () {
    if (window.Module && Module._velquor_web_back && stats.frames > 0) Module._velquor_web_back();
    armBack();
  });

  // ---- leaving the tab: the game saves as a phone app does when sent to the background
  var away = false;
  function setAway(now) {
    if (now === away || !Module._velquor_web_away) return;
    away = now;
    Module._velquor_web_away(now ? 1 : 0);
    if (now) syncSaves(); // at once: a hidden tab may never run a timer again
  }
  document.addEventListener("visibilitychange", function () { setAway(document.visibilityState === "hidden"); });
  window.addEventListener("pagehide", function () { setAway(true); });
  window.addEventListener("pageshow", function () { setAway(document.visibilityState === "hidden"); });

  // ---- full screen on request
  var fullscreenButton = $("fullscreen");
  if (!document.documentElement.requestFullscreen) {
    fullscreenButton.hidden = true;
  }
  fullscreenButton.addEventListener("click", function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
  });
  document.addEventListener("fullscreenchange", function () {
    fullscreenButton.style.opacity = document.fullscreenElement ? "0.15" : "0.35";
  });

  // ---- the text field a phone's keyboard types into
  var entry = $("text-entry");
  var fieldFocused = false;
  function sendText(text) { if (text) Module.ccall("velquor_web_type", "number", ["string"], [text]); }
  ["keydown", "keypress", "keyup"].forEach(function (t) {
    // SDL listens on the window; while the field types, SDL must not type the same keys again.
    entry.addEventListener(t, function (e) {
      e.stopPropagation();
      if (t !== "keydown" || e.isComposing) return;
      if (e.key === "Backspace" && entry.value === "") { Module._velquor_web_backspace(); e.preventDefault(); }
      else if (e.key === "Enter") { sendText(entry.value); entry.value = ""; Module._velquor_web_return(); e.preventDefault(); }
      else if (e.key === "Escape") { Module._velquor_web_back(); e.preventDefault(); }
    });
  });
  entry.addEventListener("input", function (e) {
    if (e.isComposing) return;
    sendText(entry.value);
    entry.value = "";
  });
  entry.addEventListener("compositionend", function () { sendText(entry.value); entry.value = ""; });
  function followTextFocus() {
    var focused = !!Module._velquor_web_text_focused();
    if (focused !== fieldFocused) {
      fieldFocused = focused;
      if (focused) entry.focus({ preventScroll: true }); else entry.blur();
    }
  }
  // A phone opens its keyboard only inside the player's gesture.
  canvas.addEventListener("touchend", function () {
    if (Module._velquor_web_text_focused && Module._velquor_web_text_focused()) entry.focus({ preventScroll: true });
  });

  // ---- sharing: the browser's share sheet, else a download and the clipboard
  function share(text, bytes, name) {
    var type = /\.png$/i.test(name) ? "image/png" : "image/jpeg";
    var file = bytes ? new File([bytes], name, { type: type }) : null;
    var data = file ? { text: text, files: [file] } : { text: text };
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      navigator.share(data).catch(function (e) { if (e && e.name !== "AbortError") fallback(); });
      return;
    }
    fallback();
    function fallback() {
      if (file) {
        var a = document.createElement("a");
        a.href = URL.createObjectURL(file);
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () { URL.revokeObjectURL(a.href); }, 30000);
      }
      var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(text) : Promise.reject();
      copied.then(function () { notice("share", "画像を保存し、文章をコピーしました。", 4); },
        function () { notice("share", "画像を保存しました。", 4); });
    }
  }

  window.Module = {
    canvas: canvas,
    SDL2: makeAudioContext(),
    // ?verbose: every line of the game's log in the browser's console.
    arguments: ["--assets", "/assets", "--data-dir", SAVE_ROOT, "--frame", frameArgument()].concat(
      query.has("verbose") ? ["--verbose"] : []),
    preRun: [setEnvironment, mountSaves],
    setStatus: setStatus,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function () {
      notice("abort", "エラーでゲームが止まりました。ページを読み込み直してください（セーブは残っています）。");
    },
    velquorFailed: function () { notice("abort", "ゲームを始められませんでした。"); },
    velquorEnded: function () { notice("ended", "ゲームを終了しました。", 0); },
    velquorShare: share,
    velquorStats: stats,
    velquorFrame: function (frame, ms) {
      stats.frames = frame;
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now() - started;
        $("loading").hidden = true;
        canvas.focus({ preventScroll: true });
        armBack();
      }
      stats.frameMs.push(ms);
      if (stats.frameMs.length > 600) stats.frameMs.shift();
      var heap = HEAP8.length;
      if (heap > stats.heapPeakBytes) stats.heapPeakBytes = heap;
      followTextFocus();
    },
  };
})();
