// The real game in headless Chromium: load the page, start it, tap
// "I agree", touch play, and compare the consent screen, the main menu and
// the chapter selection with the native headless renderer's pictures of the
// same frames; hide the page and show it again, and compare the game's trace
// with the native runner's; then reload the page and check that the consent
// is remembered; and run the dress-up play in the page, on its writable
// directory, and check that the photo is still there after a reload. The game is held after chosen frames (the page's holdAt), and
// input is given while it is held, so each picture is of the very frame the
// native runner draws. Prints figures on the way: load times, frame rates.
//
// usage: node browser-test.mjs SITE_DIR NATIVE_BUILD_DIR WORK_DIR
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { Chromium, findChromium } from "./chromium.mjs";
import { comparePictures, decodePng } from "./png.mjs";
import { serveFolder } from "./static-server.mjs";

const [site, nativeBuild, work] = process.argv.slice(2);
if (!site || !nativeBuild || !work) {
  console.error("usage: browser-test.mjs SITE_DIR NATIVE_BUILD_DIR WORK_DIR");
  process.exit(2);
}
const nativeQuenna = join(nativeBuild, "app", "quenna");
const assets = join(nativeBuild, "assets");
const photoPlay = join(nativeBuild, "tests", "plays", "wedding", "dressup-photo.play");
for (const needed of [nativeQuenna, assets, photoPlay]) {
  if (!existsSync(needed)) {
    console.error(`browser-test.mjs: ${needed} is missing: build the native preset first`);
    process.exit(2);
  }
}
const chromium = findChromium();
if (!chromium) {
  console.log("browser test skipped: no Chromium on PATH (scripts/setup installs it; or set CHROMIUM)");
  process.exit(0);
}

const view = { width: 640, height: 960 };
// A pixel differs when a channel differs by more than this; a picture
// matches when at most this share of its pixels differ (the browser's
// WebGL rounds colours and edges a little unlike Mesa's).
const channelTolerance = 24;
const allowedShare = 0.02;
// Design points of the buttons (design space has its origin bottom-left).
const agreeButton = { x: 432, y: 333 };
const playButton = { x: 335, y: 386 };
const rateButton = { x: 359, y: 30 };
const pagePoint = ({ x, y }) => ({ x, y: view.height - y });

let passed = 0, failed = 0;
function check(ok, description) {
  console.log(`${ok ? "ok" : "not ok"} - ${description}`);
  if (ok) ++passed;
  else ++failed;
}

rmSync(work, { recursive: true, force: true });
mkdirSync(join(work, "native"), { recursive: true });
mkdirSync(join(work, "browser"), { recursive: true });

// The native runner's pictures of the frames the browser is held at: frame
// 60, the tap in 61 and 62, frame 122, the tap in 123 and 124, frame 184;
// the page hidden in 185 and shown in 186.
function nativePictures(name, lines) {
  const data = join(work, "native", name);
  mkdirSync(data, { recursive: true });
  const script = join(data, "reference.play");
  writeFileSync(script, lines.join("\n") + "\n");
  execFileSync(nativeQuenna, ["--headless", "--seed", "1", "--script", script, "--data", data,
                              "--assets", assets, "--trace", join(data, "trace.txt")],
               { stdio: ["ignore", "ignore", "inherit"] });
  return data;
}
const firstVisit = nativePictures("first-visit", [
  "wait 1", "expect scene GDPRScene", "screenshot consent.png",
  `tap ${agreeButton.x} ${agreeButton.y}`, "expect scene MainScene", "wait 1", "screenshot main.png",
  `tap ${playButton.x} ${playButton.y}`, "expect scene SelectionScene", "wait 1",
  "screenshot selection.png", "background", "foreground"]);
const secondVisit = nativePictures("second-visit", [
  "set store UserConsent 1", "wait 1", "expect scene MainScene", "screenshot main.png",
  `tap ${rateButton.x} ${rateButton.y}`]);
// The store page the rate button opens, as the native trace has it.
const storePage = /host openURL "([^"]*)"/.exec(readFileSync(join(secondVisit, "trace.txt"), "utf8"))?.[1];
const nativePicture = (folder, name) => decodePng(readFileSync(join(folder, name)));

const server = await serveFolder(site);
const tracePath = "/tmp/trace.txt";
const address = `http://127.0.0.1:${server.address().port}/index.html?seed=1&trace=${tracePath}`;
const browser = await Chromium.launch(chromium, view);
const figures = [];
try {
  const page = await browser.newPage(view);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });

  const holdAt = async (frame) => {
    await page.evaluate(`quenna.holdAt = ${frame}; Module.resumeMainLoop(); true`);
    await page.waitFor(`quenna.frames === ${frame}`, 30000, `frame ${frame}`);
    // Two animation frames: the held frame is on the screen.
    await page.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))");
  };
  const compare = async (name, reference) => {
    const bytes = await page.screenshot({ x: 0, y: 0, ...view });
    writeFileSync(join(work, "browser", name), bytes);
    const { differingShare, largest } = comparePictures(decodePng(bytes), reference, channelTolerance);
    check(differingShare <= allowedShare,
          `${name}: ${(differingShare * 100).toFixed(2)}% of pixels differ by more than ${channelTolerance} ` +
          `(largest difference ${largest})`);
    return decodePng(bytes);
  };
  const startGame = async () => {
    await page.waitFor("quenna.readyAt !== null", 60000, "the game to load");
    await page.evaluate("quenna.holdAt = 60; true");
    const tappedAt = await page.evaluate("performance.now()");
    const start = pagePoint({ x: 320, y: 480 });
    await page.click(start.x, start.y);
    await page.waitFor("quenna.frames === 60", 30000, "frame 60");
    await page.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))");
    return tappedAt;
  };

  await page.navigate(address);
  const tappedAt = await startGame();
  const { readyAt, firstFrameAt } = await page.evaluate("({ ...quenna })");
  figures.push(`page load to game ready: ${readyAt.toFixed(0)} ms; start tap to first frame: ` +
               `${(firstFrameAt - tappedAt).toFixed(0)} ms; page load to first frame: ${firstFrameAt.toFixed(0)} ms`);

  const consent = await compare("consent.png", nativePicture(firstVisit, "consent.png"));
  const agree = pagePoint(agreeButton);
  await page.click(agree.x, agree.y);  // a mouse: touch 0
  await holdAt(122);
  check(page.consoleLines.some((line) => line.includes(
          'setAdmobBannerVisibility("true"): no advertisements in the browser')),
        "the banner asked for on the hand-over is only logged: no advertisements in the browser");
  const menu = await compare("main.png", nativePicture(firstVisit, "main.png"));
  check(comparePictures(consent, menu, channelTolerance).differingShare > allowedShare,
        "the main menu is not the consent screen");
  const play = pagePoint(playButton);
  await page.touch(play.x, play.y);  // a finger
  await holdAt(184);
  await compare("selection.png", nativePicture(firstVisit, "selection.png"));

  // A hidden page is a phone's app in the background: the move is
  // dispatched at once (music and effects pause) and frames stop.
  const setHidden = (hidden) => page.evaluate(`
    Object.defineProperty(document, "hidden", { value: ${hidden}, configurable: true });
    Object.defineProperty(document, "visibilityState",
                          { value: "${hidden ? "hidden" : "visible"}", configurable: true });
    document.dispatchEvent(new Event("visibilitychange")); true`);
  await page.evaluate("quenna.holdAt = 186; true");
  await setHidden(true);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(await page.evaluate("quenna.frames") === 185, "no frames run while the page is hidden");
  await setHidden(false);
  await page.waitFor("quenna.frames === 186", 10000, "frame 186");
  const trace = await page.evaluate(`FS.readFile(${JSON.stringify(tracePath)}, { encoding: "utf8" })`);
  writeFileSync(join(work, "browser", "trace.txt"), trace);
  const nativeTrace = readFileSync(join(firstVisit, "trace.txt"), "utf8");
  check(trace === nativeTrace && trace.includes("app background\n") && trace.includes("music pause\n"),
        `the game's trace in the browser is the native runner's (${trace.split("\n").length - 1} lines)`);

  // The frame rate on the selection screen, running free for three seconds.
  const rate = await page.evaluate(`new Promise((done) => {
    quenna.holdAt = null; Module.resumeMainLoop();
    const firstFrame = quenna.frames, since = performance.now();
    setTimeout(() => done((quenna.frames - firstFrame) / ((performance.now() - since) / 1000)), 3000);
  })`);
  figures.push(`frame rate in headless Chromium on the selection screen: ${rate.toFixed(1)} frames/s`);
  check(rate > 20, `the game runs in the browser (${rate.toFixed(1)} frames a second)`);

  // The consent written by "I agree" is kept in IndexedDB; a reload finds it.
  await page.waitFor("quenna.persisted > 0", 10000, "the writable directory to be kept");
  await page.reload();
  await startGame();
  await compare("reloaded-main.png", nativePicture(secondVisit, "main.png"));

  // The rate button opens the store page in a new tab, cut off from the game.
  await page.evaluate(`quenna.opened = [];
    window.open = (...request) => { quenna.opened.push(request); return null; }; true`);
  const rateAt = pagePoint(rateButton);
  await page.click(rateAt.x, rateAt.y);
  await holdAt(63);
  const opened = await page.evaluate("quenna.opened");
  check(storePage && opened.length === 1 && opened[0][0] === storePage && opened[0][1] === "_blank" &&
        opened[0][2].includes("noopener"),
        `the rate button opens ${storePage} in a new tab (window.open ${JSON.stringify(opened)})`);

  // The dress-up photo: the headless runner plays the photo's play in the
  // page, on the page's writable directory; a reload finds the photo.
  await page.reload();
  await page.waitFor("quenna.readyAt !== null", 60000, "the game to load");
  const photoDigest = `(() => { const bytes = FS.readFile("/data/screenshot.png");
    return bytes.length + ":" + bytes.reduce((sum, byte, index) => (sum + byte * (index % 251 + 1)) % 1000000007, 0); })()`;
  const status = await page.evaluate(`FS.writeFile("/photo.play", ${JSON.stringify(readFileSync(photoPlay, "utf8"))});
    Module.callMain(["--headless", "--script", "/photo.play", "--data", "/data", "--assets", "/assets"])`);
  const taken = await page.evaluate(photoDigest);
  await page.waitFor(`quenna.persisted > 0`, 10000, "the photo to be kept");
  await page.reload();
  await page.waitFor("quenna.readyAt !== null", 60000, "the game to load");
  const kept = await page.evaluate(photoDigest).catch(() => "(none)");
  check(status === 0 && kept === taken, `the dress-up photo survives a reload (play status ${status}, ` +
        `photo ${taken}, after the reload ${kept})`);
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.close();
}

// The native headless renderer's frame rate on the same screen: the time of
// 600 more frames, drawing each one.
function nativeSeconds(frames) {
  const script = join(work, "native", `rate-${frames}.play`);
  writeFileSync(script, `set store UserConsent 1\ngoto SelectionScene\nframes ${frames}\n`);
  const started = process.hrtime.bigint();
  execFileSync(nativeQuenna, ["--headless", "--render", "--seed", "1", "--script", script,
                              "--data", join(work, "native", "rate"), "--assets", assets, "--trace", "/dev/null"],
               { stdio: ["ignore", "ignore", "inherit"] });
  return Number(process.hrtime.bigint() - started) / 1e9;
}
mkdirSync(join(work, "native", "rate"), { recursive: true });
const nativeRate = 600 / (nativeSeconds(660) - nativeSeconds(60));
figures.push(`frame rate of the native headless renderer on the selection screen: ${nativeRate.toFixed(0)} frames/s`);
const sizes = ["quenna.wasm", "quenna.js", "quenna.data"]
  .map((file) => `${file} ${(statSync(join(site, file)).size / 1024).toFixed(0)} KiB`).join(", ");
figures.push(`sizes: ${sizes}`);
for (const figure of figures) console.log(`# ${figure}`);
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
