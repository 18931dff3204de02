// What the browser tests share: the page served from build/web, Debian's
// Chromium driven headless by playwright-core, and the game's trace read
// from the console (`--trace /dev/tty` prints each line there).
import { chromium } from "playwright-core";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../scripts/web-serve.mjs";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = process.env.ZB_WEB_DIR || path.join(root, "build/web");
export const chromiumPath = process.env.ZB_CHROMIUM || "/usr/bin/chromium";

// Console lines the page may print that are no fault of the game: SDL's
// audio uses an interface Chromium calls deprecated, sound opened before the
// first touch waits for it (as it must), and headless Chromium's software
// WebGL says when it reads its pictures back.
const EXPECTED = [
  /The ScriptProcessorNode is deprecated/,
  /The AudioContext was not allowed to start/,
  /GL Driver Message .*GPU stall due to ReadPixels/,
];

export async function startBrowser() {
  const server = await serve(pageDir);
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
  });
  return {
    server,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// One page of the game with everything it printed. `args` is the game's
// command line, `renderer` "software" to draw without WebGL.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.trace = [];
    this.problems = [];
    this.waiters = [];
    page.on("console", (message) => {
      const text = message.text();
      const type = message.type();
      if ((type === "error" || type === "warning") && !EXPECTED.some((re) => re.test(text)))
        this.problems.push(`console ${type}: ${text}`);
      if (type === "log" && text.startsWith('{"frame"')) {
        this.trace.push(JSON.parse(text));
        this.waiters = this.waiters.filter((w) => !w.check());
      }
    });
    page.on("pageerror", (error) => this.problems.push(`page error: ${error.message}`));
  }

  static async open(context, address, { args = [], renderer } = {}) {
    const game = new GamePage(await context.newPage());
    await game.goto(address, { args, renderer });
    return game;
  }

  async goto(address, { args = [], renderer } = {}) {
    this.trace = [];
    const query = new URLSearchParams();
    if (args.length) query.set("args", args.join(" "));
    if (renderer) query.set("renderer", renderer);
    await this.page.goto(`${address}?${query}`);
  }

  // The first trace line that `match` accepts, waiting up to `timeout` ms.
  lineWhere(match, timeout = 30000, what = "a trace line") {
    const found = this.trace.find(match);
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no ${what} within ${timeout} ms; last lines:\n` +
          this.trace.slice(-8).map((l) => JSON.stringify(l)).join("\n")));
      }, timeout);
      const waiter = {
        check: () => {
          const line = this.trace.find(match);
          if (!line) return false;
          clearTimeout(timer);
          resolve(line);
          return true;
        },
      };
      this.waiters.push(waiter);
    });
  }

  scene(index, timeout) {
    return this.lineWhere((l) => l.kind === "scene" && l.index === index, timeout, `load of scene ${index}`);
  }

  // Taps (touch) or clicks (mouse) `point` until the trace shows `match`: a
  // button ignores the pointer until its scene has finished coming in.
  async pressUntil(point, match, { touch = false, timeout = 20000, what = "its effect" } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (touch) await this.page.touchscreen.tap(point.x, point.y);
      else await this.page.mouse.click(point.x, point.y);
      try {
        return await this.lineWhere(match, 500, what);
      } catch (error) {
        if (Date.now() > deadline)
          throw new Error(`pressing (${point.x}, ${point.y}) never gave ${what}; last lines:\n` +
            this.trace.slice(-6).map((l) => JSON.stringify(l)).join("\n"));
      }
    }
  }

  state() {
    return this.page.evaluate(() => ({ ...document.documentElement.dataset }));
  }

  async waitForEnd(timeout) {
    await this.page.waitForFunction(() => ["ended", "failed"].includes(document.documentElement.dataset.zbState),
      null, { timeout, polling: 250 });
    return this.state();
  }
}

// The page position of a point given in a scene's interface units (a
// 1360x768 reference, centred, y up), through the game's letterbox.
export async function canvasPoint(page, x, y) {
  const { width, height } = page.viewportSize();
  const aspect = 1360 / 768;
  const w = Math.min(width, height * aspect);
  const h = w / aspect;
  const scale = w / 1360;
  return { x: (width - w) / 2 + (680 + x) * scale, y: (height - h) / 2 + (384 - y) * scale };
}

// The interface position of an object in a scene file, found by the names
// on its path ("PopupCanvas/ConsentPanel/DeclineButton").
export function scenePosition(scene, objectPath) {
  const doc = JSON.parse(readFileSync(path.join(root, "content/scenes", scene), "utf8"));
  let list = doc.objects;
  let x = 0;
  let y = 0;
  for (const name of objectPath.split("/")) {
    const object = (list || []).find((o) => o.name === name);
    if (!object) throw new Error(`no ${objectPath} in ${scene}`);
    x += object.position?.[0] ?? 0;
    y += object.position?.[1] ?? 0;
    list = object.children;
  }
  return { x, y };
}

export async function pointOf(page, scene, objectPath) {
  const p = scenePosition(scene, objectPath);
  return canvasPoint(page, p.x, p.y);
}

// The page position of the centre of an object's rectangle in the trace's
// snapshot at `frame` (the game's screen pixels are the device's).
export async function snapshotPoint(game, frame, objectPath) {
  const line = await game.lineWhere((l) => l.kind === "object" && l.frame === frame && l.path === objectPath,
    30000, `${objectPath} in the snapshot of frame ${frame}`);
  if (!line.rect) throw new Error(`${objectPath} has no rectangle at frame ${frame}`);
  const ratio = await game.page.evaluate(() => window.devicePixelRatio);
  const [x0, y0, x1, y1] = line.rect;
  return { x: (x0 + x1) / 2 / ratio, y: (y0 + y1) / 2 / ratio };
}

export function assertNoProblems(assert, game) {
  assert.deepEqual(game.problems, [], "the page printed errors or warnings it should not");
}
