// Runs the project's plays on the wasm headless runner and on the native
// runner, and checks that both end with the same exit status and write the
// very same trace. The plays are those the native build's ctest knows
// (play.*), each with its seed and configured script. They run under node;
// a play that draws (screenshots, painting into render textures) needs
// WebGL, which node lacks, so with --site it runs again in headless Chromium,
// in the game's own page, where its screenshots are also checked against
// the play's pixel checks.
//
// usage: node compare-plays.mjs NATIVE_BUILD_DIR WASM_RUNNER_JS WORK_DIR
//            [--site SITE_DIR] [-j N] [-R REGEX]
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus } from "node:os";
import { dirname, join } from "node:path";

import { Chromium, findChromium } from "./chromium.mjs";
import { serveFolder } from "./static-server.mjs";

const usage = "usage: compare-plays.mjs NATIVE_BUILD_DIR WASM_RUNNER_JS WORK_DIR [--site SITE_DIR] [-j N] [-R REGEX]";
const [nativeBuild, wasmRunner, workDirectory, ...options] = process.argv.slice(2);
if (!nativeBuild || !wasmRunner || !workDirectory) {
  console.error(usage);
  process.exit(2);
}
let jobs = Math.max(1, Math.min(4, cpus().length));
let pattern = "^play\\.";
let site = null;
for (let index = 0; index < options.length; index += 2) {
  const value = options[index + 1];
  if (options[index] === "-j") jobs = Number(value);
  else if (options[index] === "-R") pattern = value;
  else if (options[index] === "--site") site = value;
  else {
    console.error(usage);
    process.exit(2);
  }
}

// A play test's command: run-play.sh [--seed N] QUENNA PLAY DATA ASSETS [CHECKER CHECKS].
function playsOfNativeBuild() {
  const listing = JSON.parse(execFileSync("ctest", ["--test-dir", nativeBuild, "-N",
                                                    "--show-only=json-v1", "-R", pattern],
                                          { encoding: "utf8", maxBuffer: 64 << 20 }));
  return listing.tests.map(({ name, command }) => {
    let rest = command.slice(1);
    let seed = "1";
    if (rest[0] === "--seed") {
      seed = rest[1];
      rest = rest.slice(2);
    }
    const [quenna, script, , assets, pixelChecker, pixelChecks] = rest;
    return { name, seed, quenna, script, assets, pixelChecker, pixelChecks };
  });
}

function run(program, argumentList) {
  return new Promise((resolve) => {
    const child = spawn(program, argumentList, { stdio: ["ignore", "ignore", "pipe"] });
    let errors = "";
    child.stderr.on("data", (chunk) => { errors += chunk; });
    child.on("close", (status) => resolve({ status, errors }));
  });
}

// Each side runs in the same, fresh writable directory, one after the other:
// traces name files in it.
const dataFolder = (play) => join(workDirectory, play.name, "data");
function freshFolder(folder) {
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  return folder;
}

async function runProgram(play, program, prefix) {
  const data = freshFolder(dataFolder(play));
  const trace = join(data, "trace.txt");
  const { status, errors } = await run(program, [...prefix, "--headless", "--seed", play.seed,
                                                  "--script", play.script, "--data", data,
                                                  "--assets", play.assets, "--trace", trace]);
  return { status, errors, trace: existsSync(trace) ? readFileSync(trace) : Buffer.alloc(0) };
}

// The runner in the game's page: the script is written into the page's
// file system, main runs with --headless (its writable directory at the
// native one's path, in the page), and the trace and every file the play
// wrote come back into the work folder.
async function runInPage(page, address, play) {
  await page.navigate(address);
  await page.waitFor("quenna.readyAt !== null", 60000, "the game to load");
  const script = readFileSync(play.script, "utf8");
  const pageData = JSON.stringify(dataFolder(play));
  const outcome = await page.evaluate(`(() => {
    FS.mkdirTree(${pageData});
    FS.writeFile("/play.play", ${JSON.stringify(script)});
    const status = Module.callMain(["--headless", "--seed", ${JSON.stringify(play.seed)},
      "--script", "/play.play", "--data", ${pageData}, "--assets", "/assets",
      "--trace", ${pageData} + "/trace.txt"]);
    const files = {};
    (function collect(folder, prefix) {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        if (FS.isDir(FS.stat(path).mode)) collect(path, prefix + name + "/");
        else {
          const bytes = FS.readFile(path);
          let text = "";
          for (let start = 0; start < bytes.length; start += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(start, start + 0x8000));
          files[prefix + name] = btoa(text);
        }
      }
    })(${pageData}, "");
    return { status, files };
  })()`);
  const data = freshFolder(join(workDirectory, play.name, "browser"));
  for (const [name, base64] of Object.entries(outcome.files)) {
    mkdirSync(dirname(join(data, name)), { recursive: true });
    writeFileSync(join(data, name), Buffer.from(base64, "base64"));
  }
  const trace = join(data, "trace.txt");
  const errors = page.consoleLines.splice(0).join("\n");
  return { status: outcome.status, errors, data,
           trace: existsSync(trace) ? readFileSync(trace) : Buffer.alloc(0) };
}

// Where two traces first part: the line number and both lines.
function firstDifference(native, wasm) {
  const lines = (trace) => trace.toString("utf8").replace(/\n$/, "").split("\n");
  const nativeLines = lines(native);
  const wasmLines = lines(wasm);
  for (let line = 0; line < Math.max(nativeLines.length, wasmLines.length); ++line) {
    if (nativeLines[line] !== wasmLines[line])
      return `trace line ${line + 1}: native ${JSON.stringify(nativeLines[line] ?? "(end)")}, ` +
             `wasm ${JSON.stringify(wasmLines[line] ?? "(end)")}`;
  }
  return "the traces differ";
}

function difference(native, wasm) {
  if (native.status !== wasm.status)
    return `exit status: native ${native.status}, wasm ${wasm.status}\n    ${(wasm.errors || native.errors).trim()}`;
  if (!native.trace.equals(wasm.trace)) return firstDifference(native.trace, wasm.trace);
  return null;
}

// Under node the runner has no renderer: a screenshot line stops it, and
// painting into a render texture logs that drawing was skipped.
function neededDrawing(wasm) {
  return (wasm.status === 2 && wasm.errors.includes("rendering is not available")) ||
         wasm.trace.includes("no graphics context");
}

const plays = playsOfNativeBuild();
if (plays.length === 0) {
  console.error(`compare-plays.mjs: the native build in ${nativeBuild} has no plays matching ${pattern}`);
  process.exit(2);
}
let passed = 0, failed = 0, skipped = 0;
const report = (ok, line) => {
  console.log(`${ok ? "ok" : "not ok"} - ${line}`);
  if (ok) ++passed;
  else ++failed;
};

const drawing = [];
const natives = new Map();
const queue = [...plays];
await Promise.all(Array.from({ length: jobs }, async () => {
  for (let play = queue.shift(); play; play = queue.shift()) {
    const native = await runProgram(play, play.quenna, []);
    const wasm = await runProgram(play, "node", ["--no-experimental-fetch", wasmRunner]);
    natives.set(play.name, native);
    const problem = difference(native, wasm);
    if (problem && neededDrawing(wasm)) drawing.push(play);
    else if (problem) report(false, `${play.name} under node: ${problem}`);
    else report(true, `${play.name} under node (${native.trace.length} bytes of trace)`);
  }
}));

// Failures come out the same way too: the runner reports a failing line by
// an exception, which the wasm build must catch as the native one does.
const failingScripts = [
  ["an expectation that fails", "wait 0.1\nexpect scene NoSuchScene\n"],
  ["a line that does not parse", "wait 0.1\nwait for ever\n"],
  ["a selector that matches nothing", "tap @\"no/such/picture.png\"\n"],
];
const anyPlay = plays[0];
for (const [what, script] of failingScripts) {
  const folder = freshFolder(join(workDirectory, "failing"));
  const path = join(folder, "failing.play");
  writeFileSync(path, script);
  const outcomes = [];
  for (const [program, prefix] of [[anyPlay.quenna, []], ["node", ["--no-experimental-fetch", wasmRunner]]]) {
    outcomes.push(await run(program, [...prefix, "--headless", "--script", path, "--data", folder,
                                      "--assets", anyPlay.assets, "--trace", join(folder, "trace.txt")]));
  }
  const [native, wasm] = outcomes;
  report(native.status !== 0 && native.status === wasm.status && native.errors === wasm.errors,
         `${what}: native status ${native.status}, wasm ${wasm.status}: ${wasm.errors.trim()}`);
}

const chromium = site ? findChromium() : null;
if (drawing.length > 0 && !chromium) {
  skipped += drawing.length;
  console.log(`# ${drawing.length} plays draw and need WebGL: ` +
              (site ? "skipped, no Chromium on PATH (scripts/setup installs it)" : "skipped, no --site given"));
} else if (drawing.length > 0) {
  const server = await serveFolder(site);
  const address = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await Chromium.launch(chromium, { width: 640, height: 960 });
  try {
    const page = await browser.newPage({ width: 640, height: 960 });
    for (const play of drawing.sort((first, second) => first.name.localeCompare(second.name))) {
      const inPage = await runInPage(page, address, play);
      let problem = difference(natives.get(play.name), inPage);
      if (!problem && play.pixelChecker) {
        const checked = await run(play.pixelChecker, [inPage.data, play.pixelChecks]);
        if (checked.status !== 0) problem = `pixel checks: ${checked.errors.trim()}`;
      }
      report(!problem, `${play.name} in Chromium: ${problem ?? `${inPage.trace.length} bytes of trace` +
                                                   (play.pixelChecker ? ", pixel checks pass" : "")}`);
    }
  } catch (error) {
    report(false, `plays in Chromium: ${error.message}`);
  } finally {
    await browser.close();
    server.close();
  }
}
console.log(`plays: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed === 0 ? 0 : 1);
