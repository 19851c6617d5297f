// Runs the project's plays on the wasm headless runner under node and on the
// native runner, and checks that both write the very same trace and end
// with the same exit status. The plays are those the native build's ctest
// knows (play.*), each with its own seed and configured script.
//
// usage: node compare-plays.mjs NATIVE_BUILD_DIR WASM_RUNNER_JS WORK_DIR [-j N] [-R REGEX]
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { cpus } from "node:os";
import { join } from "node:path";

const [nativeBuild, wasmRunner, workDirectory, ...options] = process.argv.slice(2);
if (!nativeBuild || !wasmRunner || !workDirectory) {
  console.error("usage: compare-plays.mjs NATIVE_BUILD_DIR WASM_RUNNER_JS WORK_DIR [-j N] [-R REGEX]");
  process.exit(2);
}
let jobs = Math.max(1, Math.min(4, cpus().length));
let pattern = "^play\\.";
for (let index = 0; index < options.length; index += 2) {
  if (options[index] === "-j") jobs = Number(options[index + 1]);
  else if (options[index] === "-R") pattern = options[index + 1];
  else {
    console.error(`compare-plays.mjs: unknown option ${options[index]}`);
    process.exit(2);
  }
}

// A play test's command is run-play.sh [--seed N] QUENNA PLAY DATA ASSETS [CHECKER CHECKS].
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
    const [quenna, script, , assets] = rest;
    return { name, seed, quenna, script, assets };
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

async function runOnBoth(play) {
  const results = {};
  for (const [side, program, prefix] of [["native", play.quenna, []],
                                         ["wasm", "node", ["--no-experimental-fetch", wasmRunner]]]) {
    const data = join(workDirectory, play.name, side);
    rmSync(data, { recursive: true, force: true });
    mkdirSync(data, { recursive: true });
    const trace = join(data, "trace.txt");
    const { status, errors } = await run(program, [...prefix, "--headless", "--seed", play.seed,
                                                    "--script", play.script, "--data", data,
                                                    "--assets", play.assets, "--trace", trace]);
    results[side] = { status, errors, trace: existsSync(trace) ? readFileSync(trace) : Buffer.alloc(0) };
  }
  return results;
}

// Where two traces first part: the line number and both lines.
function firstDifference(native, wasm) {
  const nativeLines = native.toString("utf8").split("\n");
  const wasmLines = wasm.toString("utf8").split("\n");
  for (let line = 0; line < Math.max(nativeLines.length, wasmLines.length); ++line) {
    if (nativeLines[line] !== wasmLines[line])
      return `trace line ${line + 1}: native ${JSON.stringify(nativeLines[line] ?? "(end)")}, wasm ${JSON.stringify(wasmLines[line] ?? "(end)")}`;
  }
  return "the traces differ";
}

const plays = playsOfNativeBuild();
if (plays.length === 0) {
  console.error(`compare-plays.mjs: the native build in ${nativeBuild} has no plays matching ${pattern}`);
  process.exit(2);
}
let passed = 0, failed = 0;
const queue = [...plays];
async function worker() {
  for (let play = queue.shift(); play; play = queue.shift()) {
    const { native, wasm } = await runOnBoth(play);
    let problem = null;
    if (native.status !== wasm.status)
      problem = `exit status: native ${native.status}, wasm ${wasm.status}\n    ${wasm.errors.trim() || native.errors.trim()}`;
    else if (!native.trace.equals(wasm.trace))
      problem = firstDifference(native.trace, wasm.trace);
    if (problem) {
      ++failed;
      console.log(`not ok - ${play.name}: ${problem}`);
    } else {
      ++passed;
      console.log(`ok - ${play.name} (${native.trace.length} bytes of trace, status ${native.status})`);
    }
  }
}
await Promise.all(Array.from({ length: jobs }, worker));
console.log(`web plays: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
