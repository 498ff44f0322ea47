// The web build in a real browser: Debian's Chromium, headless, as a phone
// (390 x 844, touch, device scale 3). It checks that the page draws the title,
// that a tap leads to the first message of scene 101 and that it looks as the
// native headless build draws it, that a hero name can be typed, that the
// first save point survives a reload, and that a reload in the middle of a
// save and a second tab both leave a readable save, then plays the whole
// first chapter on a fresh profile. It prints the figures (download, load
// time, busiest frame, heap peak over the chapter).
//   node tests/web/browser-test.cjs BUILD_WEB_DIR NATIVE_VELQUOR OUT_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { createServer } = require("./serve.cjs");

const [webDir, nativeGame, outDir] = process.argv.slice(2);
const CHROMIUM = process.env.VELQUOR_CHROMIUM || "/usr/bin/chromium";
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESIGN = { width: 640, height: 1136 };
// The one line the game logs when it reads a scene script.
const SCENE_101_READ = ": scene 101, background";
const HERO = "ミナト";
// The name dialog's text field, in design points.
const NAME_FIELD = { x: 320, y: 615 };

let passed = 0;
let failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log(`ok   ${what}${detail ? ` (${detail})` : ""}`);
  } else {
    failed++;
    console.log(`FAIL ${what}${detail ? ` (${detail})` : ""}`);
  }
  return ok;
}

// The picture's place in the page: the canvas fills the viewport, the game
// letterboxes its 9:16 picture in it.
function pictureRect() {
  const scale = Math.min(PHONE.width / DESIGN.width, PHONE.height / DESIGN.height);
  const w = DESIGN.width * scale;
  const h = DESIGN.height * scale;
  return { x: (PHONE.width - w) / 2, y: (PHONE.height - h) / 2, w, h, scale };
}
// A design point (origin lower left) to page coordinates.
function toPage(x, y) {
  const r = pictureRect();
  return { x: r.x + x * r.scale, y: r.y + (DESIGN.height - y) * r.scale };
}

class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("pageerror: " + e.message));
  }
  async open(url) {
    this.lines = [];
    const t0 = Date.now();
    await this.page.goto(url);
    await this.page.waitForFunction("window.Module && Module.velquorStats && Module.velquorStats.frames > 0", {
      timeout: 60000,
    });
    return { wall: Date.now() - t0, page: await this.stats("firstFrameMs") };
  }
  stats(key) {
    return this.page.evaluate((k) => Module.velquorStats[k], key);
  }
  frames() {
    return this.stats("frames");
  }
  async waitFrames(n) {
    const until = (await this.frames()) + n;
    await this.page.waitForFunction((u) => Module.velquorStats.frames >= u, { timeout: 60000 }, until);
  }
  async tap(x, y) {
    const p = toPage(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }
  seen(text, from = 0) {
    return this.lines.slice(from).some((l) => l.includes(text));
  }
  async waitForLine(text, { from = 0, timeout = 30000, tapping = false } = {}) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if (this.seen(text, from)) return true;
      if (tapping) await this.tap(320, 300);
      await this.waitFrames(tapping ? 12 : 2);
    }
    return false;
  }
  async savesSettled() {
    await this.page.waitForFunction(
      "Module.velquorStats.saves.mounted && !Module.velquorStats.saves.pending && Module.velquorStats.saves.synced > 0",
      { timeout: 20000 },
    );
  }
}

// A drag of one finger in design points, one move a frame.
async function drag(game, from, to) {
  const a = toPage(...from);
  const b = toPage(...to);
  await game.page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= 4; i++) {
    await game.page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / 4, a.y + ((b.y - a.y) * i) / 4);
    await game.waitFrames(1);
  }
  await game.page.touchscreen.touchEnd();
}

// The first chapter as a new player plays it, on a profile of its own (a
// fresh save): the title, the hero's name, the first half skipped through
// (Ctrl held, a tap on the message and one where a dialog has its OK), the
// development part (the tutorial's balloons and dialogs tapped away, the
// hero's tasks dragged to the four members, the keys typed, "完了！" tapped
// once the quota is met), then the second half to the chapter select. Each
// part ends when the game logs the next screen; each has a limit in frames.
// Returns the wasm heap's peak over it all.
const DESK = [320, 330];
const MEMBERS = [[110, 747], [320, 747], [530, 747], [110, 547]];
async function playFirstChapter(browser) {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  const game = new Game(page);
  const reached = [];
  const parts = [];
  try {
    await page.bringToFront();
    await game.open(chapterUrl);
    await game.waitFrames(60);
    await game.tap(320, 568);
    let named = false;
    for (let i = 0; i < 60 && !named; i++) {
      await game.tap(NAME_FIELD.x, NAME_FIELD.y);
      await game.waitFrames(20);
      named = await page.evaluate(() => !!Module._velquor_web_text_focused());
    }
    for (let i = 0; i < 8; i++) await page.keyboard.press("Backspace");
    await page.keyboard.type(HERO, { delay: 30 });
    await page.keyboard.press("Enter");
    await game.waitFrames(30);
    const until = async (line, limit, move) => {
      const from = game.lines.length;
      const end = (await game.frames()) + limit;
      while (!game.seen(line, from) && (await game.frames()) < end) await move();
      return game.seen(line, from);
    };
    const readOn = async () => {
      await game.tap(320, 600);
      await game.waitFrames(15);
      await game.tap(320, 436);
      await game.waitFrames(15);
    };
    await page.keyboard.down("Control");
    reached.push(named && (await until("analytics: screen GameScene", 8000, readOn)));
    await page.keyboard.up("Control");
    parts.push(`development part at frame ${await game.frames()}`);
    reached.push(await until("analytics: screen NovelScene", 15000, async () => {
      await game.tap(380, 840);
      await game.waitFrames(5);
      await game.tap(320, 436);
      await game.waitFrames(5);
      await game.tap(530, 525);
      await game.waitFrames(5);
      await game.tap(440, 468); // the OK of "開発を完了し、次のストーリーへ進みますか？"
      await game.waitFrames(5);
      for (const member of MEMBERS) await drag(game, DESK, member);
      for (let i = 0; i < 10; i++) await page.keyboard.press("a");
      await page.keyboard.press("Enter");
      await game.waitFrames(10);
    }));
    parts.push(`second half at frame ${await game.frames()}`);
    await page.keyboard.down("Control");
    reached.push(await until("analytics: screen ChapterScene", 10000, readOn));
    await page.keyboard.up("Control");
    parts.push(`chapter select at frame ${await game.frames()}`);
    await page.screenshot({ path: path.join(chapterOutDir, "chapter1-end.png") });
  } catch (e) {
    reached.push(false);
    parts.push(`stopped: ${e.message}`);
    await page.screenshot({ path: path.join(chapterOutDir, "chapter1-stopped.png") }).catch(() => {});
  }
  const heapPeakMiB = (await page.evaluate(() => Module.velquorStats.heapPeakBytes).catch(() => 0)) / 1048576;
  const frames = await game.frames().catch(() => 0);
  const errors = game.lines.filter((l) => l.startsWith("pageerror") || l.includes("Aborted("));
  await context.close();
  return { reached, parts: parts.join(", "), heapPeakMiB, frames, errors };
}
let chapterUrl = "";
let chapterOutDir = ".";

// The longest frame (update and draw) since the given frame, in ms.
async function longestFrameSince(game, frame) {
  const [now, frameMs] = await Promise.all([game.frames(), game.stats("frameMs")]);
  return Math.max(...frameMs.slice(-Math.min(frameMs.length, now - frame)));
}

// The busiest story frame: the story read on, a tap every 30 frames (each
// starts a message: its text laid out and typed, figures and backgrounds
// changing), and the story screen (background, figures, the message window
// with its text, the menu) updated and drawn whole every frame, changed or
// not. The page times each frame's update and draw in the game (the
// browser's compositing after it is not counted). After a warm-up of 60
// frames, five windows of 300 frames each; the figure is the median of the
// five windows' busiest frames, so that one stall of a busy machine (another
// process taking the core for a moment) does not make the figure.
async function busiestStoryFrame(game) {
  await game.page.evaluate(() => Module._velquor_web_draw_every_frame(1));
  await game.waitFrames(60);
  const busiest = [];
  const all = [];
  for (let w = 0; w < 5; w++) {
    const start = await game.frames();
    for (let t = 0; t < 10; t++) {
      await game.tap(320, 300);
      await game.waitFrames(30);
    }
    const frameMs = await game.stats("frameMs");
    const window = frameMs.slice(-Math.min(frameMs.length, (await game.frames()) - start)).slice(0, 300);
    busiest.push(Math.max(...window));
    all.push(...window);
  }
  await game.page.evaluate(() => Module._velquor_web_draw_every_frame(0));
  const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
  return { busiestFrameMs: median(busiest), busiestFrameWindows: busiest, medianFrameMs: median(all) };
}

// Compares two PNG files in the browser's canvas: the share of pixels whose
// largest channel difference exceeds the threshold, and the mean difference.
async function comparePictures(page, fileA, fileB, crop) {
  const a = "data:image/png;base64," + fs.readFileSync(fileA).toString("base64");
  const b = "data:image/png;base64," + fs.readFileSync(fileB).toString("base64");
  return page.evaluate(
    async (a, b, crop) => {
      const load = (src) =>
        new Promise((ok, bad) => {
          const i = new Image();
          i.onload = () => ok(i);
          i.onerror = bad;
          i.src = src;
        });
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      const w = ib.width;
      const h = ib.height;
      const pixels = (img, sx, sy) => {
        const c = document.createElement("canvas");
        c.width = w;
        c.height = h;
        const g = c.getContext("2d");
        g.drawImage(img, sx, sy, w, h, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const pa = pixels(ia, crop.x, crop.y);
      const pb = pixels(ib, 0, 0);
      let differing = 0;
      let sum = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        sum += d;
        if (d > 48) differing++;
      }
      return { size: [ia.width, ia.height, w, h], differingShare: differing / (w * h), meanDifference: sum / (w * h) };
    },
    a,
    b,
    crop,
  );
}

// The picture part of a page screenshot, as its own PNG file.
async function croppedCopy(page, file, crop) {
  const r = pictureRect();
  const w = Math.round(r.w * PHONE.deviceScaleFactor);
  const h = Math.round(r.h * PHONE.deviceScaleFactor);
  const src = "data:image/png;base64," + fs.readFileSync(file).toString("base64");
  const data = await page.evaluate(
    async (src, crop, w, h) => {
      const i = new Image();
      await new Promise((ok) => { i.onload = ok; i.src = src; });
      const c = document.createElement("canvas");
      c.width = w;
      c.height = h;
      c.getContext("2d").drawImage(i, crop.x, crop.y, w, h, 0, 0, w, h);
      return c.toDataURL("image/png").split(",")[1];
    },
    src, crop, w, h,
  );
  const out = file.replace(/\.png$/, "-picture.png");
  fs.writeFileSync(out, Buffer.from(data, "base64"));
  return out;
}

function nativeReference(file) {
  // The same moment natively: the title tapped at frame 60, the first message
  // fully typed by frame 400, drawn at the size the phone's picture has.
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "velquor-web-native-"));
  const input = path.join(data, "input.txt");
  fs.writeFileSync(input, "60 tap 320 568\n");
  const r = pictureRect();
  const size = `${Math.round(r.w * PHONE.deviceScaleFactor)}x${Math.round(r.h * PHONE.deviceScaleFactor)}`;
  execFileSync(nativeGame, ["--headless", "--frame", size, "--data-dir", data, "--input", input, "--frames", "400",
    "--screenshot", `400:${file}`], { stdio: "ignore" });
  fs.rmSync(data, { recursive: true, force: true });
}

function downloadFigures() {
  const zlib = require("zlib");
  let raw = 0;
  let br = 0;
  let wasmBr = 0;
  for (const name of fs.readdirSync(webDir)) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    const packed = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } }).length;
    raw += bytes.length;
    br += packed;
    if (name.endsWith(".wasm")) wasmBr = packed;
  }
  return { raw, br, wasmBr };
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const server = createServer(webDir);
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const base = `http://127.0.0.1:${server.address().port}/`;
  // ?fixed: every frame one step of the game's clock, so waits in frames are
  // the same on a fast or a slow machine; ?verbose: the game's log in the console.
  const url = base + "?fixed&verbose";
  chapterUrl = url;
  chapterOutDir = outDir;
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
  // Chromium's sandbox cannot start as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "velquor-web-profile-"));
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: "new", args, userDataDir: profile });
  const figures = {};
  const errorsSeen = [];
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    const game = new Game(page);

    // 1. The title, cold (nothing cached) and again (cached).
    const cold = await game.open(url);
    await game.waitFrames(90);
    await page.screenshot({ path: path.join(outDir, "title.png") });
    const warm = await game.open(url);
    figures.loadColdMs = Math.round(cold.page);
    figures.loadCachedMs = Math.round(warm.page);
    // A figure, not a check: times are reported, never asserted (the machine may be busy).
    check(cold.page > 0 && warm.page > 0, "the page draws the title, loaded cold and again cached",
      `cold ${figures.loadColdMs} ms, cached ${figures.loadCachedMs} ms`);

    // 2. A tap on the title, then scene 101's first message.
    await game.waitFrames(60);
    const tapFrame = await game.frames();
    await game.tap(320, 568);
    // The story opens scene 101; the picture below shows its first message.
    const reached = await game.waitForLine(SCENE_101_READ, { timeout: 30000 });
    check(reached, "a tap on the title opens scene 101");
    await game.waitFrames(340);
    // The loading screen between them: its longest frame (the scene's
    // preparation is spread over frames so that none freezes the page).
    figures.loadingFrameMs = await longestFrameSince(game, tapFrame);
    const shot = path.join(outDir, "scene101-browser.png");
    await page.screenshot({ path: shot });
    const reference = path.join(outDir, "scene101-native.png");
    nativeReference(reference);
    const r = pictureRect();
    const d = PHONE.deviceScaleFactor;
    const diff = await comparePictures(page, shot, reference, { x: Math.round(r.x * d), y: Math.round(r.y * d) });
    // WebGL (SwiftShader here, a GPU on a phone) filters scaled pictures and
    // rounds blends a little differently from the native software renderer,
    // and the "next" arrow bobs: a pixel counts as different only past 48 of
    // 255, and at most 2 % of them may be (a wrong layout, font or missing
    // picture differs in far more).
    check(diff.differingShare <= 0.02 && diff.meanDifference <= 6, "the first message looks as the native build draws it",
      `${(diff.differingShare * 100).toFixed(2)} % of pixels differ, mean difference ${diff.meanDifference.toFixed(2)}`);

    // 3. On to the name: taps advance the story; once the name dialog is up,
    // a tap on its field gives it the focus (the page's text field takes the
    // phone's keyboard), the name is typed and Return answers the dialog.
    let asked = false;
    for (let i = 0; i < 40 && !asked; i++) {
      await game.tap(NAME_FIELD.x, NAME_FIELD.y);
      await game.waitFrames(20);
      asked = await page.evaluate(() => !!Module._velquor_web_text_focused());
    }
    check(asked, "the story asks for the hero's name and its field takes the focus");
    // The field holds a default name: cleared first, as a player would.
    for (let i = 0; i < 8; i++) await page.keyboard.press("Backspace");
    await page.keyboard.type(HERO, { delay: 30 });
    await game.waitFrames(10);
    await page.screenshot({ path: path.join(outDir, "name.png") });
    await page.keyboard.press("Enter");
    await game.waitFrames(30);
    const closed = !(await page.evaluate(() => Module._velquor_web_text_focused()));
    check(closed, "Return answers the name dialog");
    // Then on through the messages to the story's first save point: the
    // next time the slot archive is put in place.
    const slotWrites = async () => (await game.stats("saves")).count["/velquor/save/save001.sav"] || 0;
    const writesBefore = await slotWrites();
    let saved = false;
    for (let i = 0; i < 150 && !saved; i++) {
      await game.tap(320, 300);
      await game.waitFrames(12);
      saved = (await slotWrites()) > writesBefore;
    }
    check(saved, "the story reaches its first save point");
    await game.savesSettled();
    await game.waitFrames(240);
    const beforeReload = path.join(outDir, "after-name.png");
    await page.screenshot({ path: beforeReload });
    figures.heapPeakMiB = (await game.stats("heapPeakBytes")) / 1048576;

    // 4. A reload: the title, a tap, and the story goes on where it was saved.
    await game.open(url);
    await game.waitFrames(60);
    await game.tap(320, 568);
    await game.waitFrames(400);
    const resumedShot = path.join(outDir, "resumed.png");
    await page.screenshot({ path: resumedShot });
    const crop = { x: Math.round(r.x * d), y: Math.round(r.y * d) };
    const sameAsSaved = await comparePictures(page, resumedShot, await croppedCopy(page, beforeReload, crop), { x: crop.x, y: crop.y });
    const sameAsStart = await comparePictures(page, resumedShot, reference, crop);
    check(sameAsSaved.differingShare <= 0.02 && sameAsStart.differingShare > 0.02,
      "after a reload the story resumes at its save point, not at its start",
      `${(sameAsSaved.differingShare * 100).toFixed(2)} % off the saved moment, ${(sameAsStart.differingShare * 100).toFixed(2)} % off the start`);

    // The picture a fresh page shows 400 frames after its title is tapped,
    // compared with the resumed one.
    const resumedPicture = await croppedCopy(page, resumedShot, crop);
    async function resumesAgain(what, name) {
      await game.waitFrames(60);
      const from = game.lines.length;
      await game.tap(320, 568);
      await game.waitFrames(400);
      const shot = path.join(outDir, name);
      await page.screenshot({ path: shot });
      const same = await comparePictures(page, shot, resumedPicture, crop);
      check(same.differingShare <= 0.02 && !game.seen("read faild", from), what,
        `${(same.differingShare * 100).toFixed(2)} % off the saved moment`);
    }

    // 5. A reload in the middle of a save: the tab goes to the background (the
    // game saves at once) and the page is reloaded before the write can end.
    await page.evaluate(() => Module._velquor_web_away(1));
    await game.open(url);
    await resumesAgain("a reload during a save leaves a readable save", "reload-during-save.png");

    // 6. A second tab on the same saves: both save, then the first reloads and reads them.
    const second = await browser.newPage();
    await second.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    const other = new Game(second);
    await other.open(url);
    await other.waitFrames(30);
    await second.evaluate(() => Module._velquor_web_away(1));
    await page.evaluate(() => Module._velquor_web_away(1));
    await other.savesSettled();
    await game.savesSettled();
    await second.close();
    await game.open(url);
    await resumesAgain("a second tab's save leaves a readable save", "second-tab.png");

    // 7. A browser that refuses its storage (a private window, a blocked
    // site): the game still starts, and the page says so, once.
    const refused = await browser.newPage();
    await refused.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    await refused.evaluateOnNewDocument(() => {
      const blocked = { open() { throw new DOMException("storage refused", "SecurityError"); } };
      Object.defineProperty(window, "indexedDB", { get: () => blocked });
    });
    const blockedGame = new Game(refused);
    await blockedGame.open(url);
    await blockedGame.waitFrames(30);
    await blockedGame.tap(320, 568);
    await blockedGame.waitFrames(120);
    const told = await refused.evaluate(() => ({
      shown: !document.getElementById("notice").hidden,
      text: document.getElementById("notice").textContent,
      failed: Module.velquorStats.saves.failed,
      frames: Module.velquorStats.frames,
    }));
    check(told.shown && told.frames > 100 && /セーブ/.test(told.text),
      "a refused storage is told on the page and the game still runs", `${told.failed} refusal(s) seen`);
    await refused.close();

    // 8. The busiest story frame, on the first tab (resumed at its save
    // point), the story read on with a tap every half second.
    Object.assign(figures, await busiestStoryFrame(game));
    figures.heapPeakMiB = Math.max(figures.heapPeakMiB, (await game.stats("heapPeakBytes")) / 1048576);

    // 9. The whole first chapter on a fresh profile: its first half, the
    // development part, its second half, back at the chapter select. The
    // first tab is closed first: the software WebGL of this machine draws
    // every open page, and the chapter's page runs in front alone.
    // Part of every run (about five minutes, most of it the development
    // part), so the heap's peak over the chapter is always measured;
    // VELQUOR_WEB_CHAPTER=0 leaves it out for a quicker look at the rest.
    if (process.env.VELQUOR_WEB_CHAPTER !== "0") {
      await page.close();
      const chapter = await playFirstChapter(browser);
      figures.chapterHeapPeakMiB = chapter.heapPeakMiB;
      figures.chapterFrames = chapter.frames;
      check(chapter.reached.every(Boolean), "the first chapter plays through in the page, from the title to the chapter select",
        `${chapter.parts}; ${chapter.frames} frames; ${chapter.errors.join(" | ")}`);
      errorsSeen.push(...chapter.errors);
    }

    const errors = game.lines.filter((l) => l.startsWith("pageerror") || l.includes("Aborted("));
    errors.push(...errorsSeen);
    check(errors.length === 0, "no script error in the page", errors.slice(0, 3).join(" | "));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  Object.assign(figures, downloadFigures());
  console.log(
    `figures: download ${(figures.raw / 1048576).toFixed(1)} MiB, ${(figures.br / 1048576).toFixed(1)} MiB brotli ` +
      `(wasm ${(figures.wasmBr / 1048576).toFixed(2)} MiB); title drawn ${figures.loadColdMs} ms after the page ` +
      `load (${figures.loadCachedMs} ms cached); busiest story frame ${figures.busiestFrameMs?.toFixed(2)} ms ` +
      `(median of the busiest of five 300-frame windows: ${figures.busiestFrameWindows?.map((v) => v.toFixed(2)).join(", ")}; ` +
      `median frame ${figures.medianFrameMs?.toFixed(2)} ms); longest loading-screen frame ${figures.loadingFrameMs?.toFixed(0)} ms; ` +
      `wasm heap peak ${figures.heapPeakMiB?.toFixed(0)} MiB to the first save point, ` +
      (figures.chapterHeapPeakMiB ? `${figures.chapterHeapPeakMiB.toFixed(0)} MiB over the whole first chapter` : "the first chapter not played"),
  );
  check(figures.wasmBr < 5 * 1048576, "the wasm is under 5 MB compressed");
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log(`FAIL the browser test stopped: ${e && e.stack ? e.stack : e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
