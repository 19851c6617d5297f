// Headless Chromium driven over its DevTools pipe (--remote-debugging-pipe:
// JSON messages ending in a NUL byte, ours on its fd 3, its own on fd 4).
// Node's built-ins only.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// The browser: $CHROMIUM when set, else the first of Debian's names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

export class Chromium {
  static async launch(executable, { width, height }) {
    const profile = mkdtempSync(join(tmpdir(), "quenna-chromium-"));
    const flags = [
      "--headless", "--remote-debugging-pipe", `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`,
      // WebGL from the CPU: a test machine has no GPU to speak of.
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      // Nothing but the page talks to the network.
      "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
      // A page in a background tab or window is not slowed down here.
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
    ];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid?.() === 0) flags.push("--no-sandbox");
    const child = spawn(executable, [...flags, "about:blank"], {
      stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
    });
    const browser = new Chromium(child, profile);
    await browser.send("Browser.getVersion");
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    this.buffered = Buffer.alloc(0);
    child.stderr.on("data", (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    child.stdio[4].on("data", (chunk) => this.receive(chunk));
    child.on("exit", (code, signal) => {
      const failure = new Error(`Chromium exited (${code ?? signal}): ${this.stderr.trim().slice(-600)}`);
      for (const { reject } of this.pending.values()) reject(failure);
      this.pending.clear();
      this.exited = true;
    });
  }

  receive(chunk) {
    this.buffered = Buffer.concat([this.buffered, chunk]);
    let end;
    while ((end = this.buffered.indexOf(0)) >= 0) {
      const message = JSON.parse(this.buffered.toString("utf8", 0, end));
      this.buffered = this.buffered.subarray(end + 1);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  // Sends a DevTools command (to a page when `sessionId` is given).
  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error("Chromium has exited"));
    const id = this.nextId++;
    const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  onEvent(listener) {
    this.listeners.push(listener);
  }

  // Resolves with the first event that `matches`.
  nextEvent(matches) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (!matches(message)) return;
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(message);
      };
      this.listeners.push(listener);
    });
  }

  async newPage({ width, height }) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: 1, mobile: false });
    return page;
  }

  async close() {
    if (!this.exited) {
      const exited = new Promise((resolve) => this.child.once("exit", resolve));
      this.send("Browser.close").catch(() => {});
      const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
      await exited;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.consoleLines = [];
    browser.onEvent((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        this.consoleLines.push(message.params.args.map((argument) => argument.value ?? argument.description).join(" "));
      } else if (message.method === "Runtime.exceptionThrown") {
        this.consoleLines.push("exception: " + (message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // The value of a JavaScript expression in the page.
  async evaluate(expression) {
    const { result, exceptionDetails } =
      await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Waits until `expression` is truthy in the page; fails after `timeout` ms.
  async waitFor(expression, timeout, what = expression) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > deadline) {
        const console = this.consoleLines.slice(-8).join("\n  ");
        throw new Error(`timed out after ${timeout} ms waiting for ${what}${console ? "\n  page console:\n  " + console : ""}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  loaded() {
    return this.browser.nextEvent((message) => message.sessionId === this.sessionId &&
                                               message.method === "Page.loadEventFired");
  }

  async navigate(url) {
    const loaded = this.loaded();
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = this.loaded();
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  // A mouse click at (x, y) in page pixels: press and release.
  async click(x, y) {
    const event = { x, y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...event });
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...event });
  }

  // A finger's tap at (x, y) in page pixels: touch start and end.
  async touch(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // The page's pixels in the rectangle, as PNG bytes.
  async screenshot(clip) {
    const { data } = await this.send("Page.captureScreenshot",
                                     { format: "png", clip: { ...clip, scale: 1 }, captureBeyondViewport: false });
    return Buffer.from(data, "base64");
  }
}
