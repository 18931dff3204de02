// A first visit ends in the game or in a clear message: a download that
// fails is tried again, one that fails for good is explained and offers
// Retry. The server counts what a first visit costs: each file once,
// compressed. An upright screen asks for the device to be turned.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";
import { serve } from "../../scripts/web-serve.mjs";
import { chromiumPath, pageDir, GamePage } from "./support.mjs";

let browser;
before(async () => { browser = await chromium.launch({ executablePath: chromiumPath, headless: true }); });
after(async () => { await browser?.close(); });

// What the browser says of a download the test broke on purpose (and of the
// service worker these tests keep out, so that every request reaches the server).
const BROKEN_DOWNLOAD = /Failed to load resource|net::ERR_|Service Worker registration blocked by Playwright/;
function unexpected(game) {
  return game.problems.filter((p) => !BROKEN_DOWNLOAD.test(p));
}

const DATA_FAILS = [
  { name: "answered with an error", how: "fail" },
  { name: "cut off half-way", how: "drop" },
  { name: "stalled (no byte for 20 s)", how: "stall" },
];

for (const c of DATA_FAILS) {
  test(`a data file ${c.name} once is fetched again and the game starts`, async () => {
    let failures = 1;
    const server = await serve(pageDir, 0,
      { hold: (name) => (name === "zunderbay.data" && failures-- > 0 ? c.how : undefined) });
    const context = await browser.newContext({ serviceWorkers: "block", viewport: { width: 1024, height: 600 } });
    try {
      const game = await GamePage.open(context, server.address, { args: ["--trace", "/dev/tty"] });
      await game.scene(0, 45000);
      assert.equal((await game.state()).zbState, "running");
      const data = server.log.filter((r) => r.path === "/zunderbay.data");
      assert.deepEqual(data.map((r) => r.status), [c.how === "fail" ? 500 : 200, 200]);
      assert.deepEqual(unexpected(game), []);
    } finally {
      await context.close();
      await server.close();
    }
  });
}

test("a data file that never arrives: a message, an explanation and Retry, which works once it is back", async () => {
  let broken = true;
  const server = await serve(pageDir, 0, { hold: (name) => (name === "zunderbay.data" && broken ? "fail" : undefined) });
  const context = await browser.newContext({ serviceWorkers: "block", viewport: { width: 1024, height: 600 } });
  try {
    const game = await GamePage.open(context, server.address, { args: ["--trace", "/dev/tty"] });
    const { page } = game;
    await page.waitForFunction(() => document.documentElement.dataset.zbState === "unloaded", null,
      { timeout: 40000, polling: 250 });
    assert.equal(await page.textContent("#message-text"), "The game could not be loaded.");
    assert.match(await page.textContent("#message-detail"), /zunderbay\.data/);
    assert.ok(await page.isVisible("#retry"));
    // The first try and three more, then it waits for the grown-up.
    assert.equal(server.log.filter((r) => r.path === "/zunderbay.data").length, 4);
    const others = server.log.filter((r) => r.path === "/zunderbay.wasm" || r.path === "/zunderbay.js");

    broken = false;
    await page.click("#retry");
    await game.scene(0, 30000);
    assert.equal((await game.state()).zbState, "running");
    assert.ok(!(await page.isVisible("#retry")));
    // Retry fetched only what was missing.
    assert.deepEqual(server.log.filter((r) => r.path === "/zunderbay.wasm" || r.path === "/zunderbay.js"), others);
    assert.deepEqual(unexpected(game), []);
  } finally {
    await context.close();
    await server.close();
  }
});

test("a first visit downloads each file once, compressed, and the offline copy costs nothing more", async () => {
  const server = await serve(pageDir);
  const context = await browser.newContext({ viewport: { width: 1024, height: 600 } });
  try {
    const page = await context.newPage();
    const game = new GamePage(page);
    const said = [];
    page.on("console", (m) => said.push(m.text()));
    // A command line in the address, as a bookmark may have one.
    await page.goto(`${server.address}?renderer=software`);
    await page.waitForFunction(() => document.documentElement.dataset.zbState === "running", null,
      { timeout: 30000, polling: 250 });
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active.state !== "activated")
        await new Promise((done) => registration.active.addEventListener("statechange", done));
    });
    const count = {};
    for (const r of server.log) count[r.path] = (count[r.path] || 0) + 1;
    for (const file of ["/", "/zunderbay.js", "/zunderbay.wasm", "/zunderbay.data", "/sw.js",
      "/manifest.json", "/icon.svg"])
      assert.equal(count[file], 1, `${file} asked for ${count[file] || 0} times: ${JSON.stringify(server.log)}`);
    for (const r of server.log) {
      assert.equal(r.status, 200, JSON.stringify(r));
      if (!r.path.endsWith(".png")) assert.match(r.encoding, /^(br|gzip)$/, JSON.stringify(r));
    }
    assert.deepEqual(game.problems, []);
    // A first start has no preferences yet: nothing to complain of.
    assert.deepEqual(said.filter((t) => /cannot|no saved data/.test(t)), []);
  } finally {
    await context.close();
    await server.close();
  }
});

test("an upright screen shows the turn picture, a level one does not", async () => {
  const server = await serve(pageDir);
  const context = await browser.newContext({ serviceWorkers: "block" });
  try {
    const page = await context.newPage();
    for (const [width, height, shown] of [[600, 1000, true], [1000, 600, false], [768, 1024, true]]) {
      await page.setViewportSize({ width, height });
      if (page.url() === "about:blank") await page.goto(server.address);
      assert.equal(await page.isVisible("#turn svg"), shown, `${width}x${height}`);
    }
    // It never stands between the finger and the game.
    assert.equal(await page.$eval("#turn", (e) => getComputedStyle(e).pointerEvents), "none");
  } finally {
    await context.close();
    await server.close();
  }
});
