// A new build put on the server while a tab is open: the tab finds it when
// it is shown again, goes on with the game it runs, and plays the new build
// at its next start; a reload alone is enough too.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../scripts/web-serve.mjs";
import { chromiumPath, pageDir } from "./support.mjs";

// Makes the folder a new build: its game marks the page with `mark`, and
// its service worker has the new file's hash and a new version.
function newBuild(dir, mark) {
  const js = path.join(dir, "zunderbay.js");
  const text = readFileSync(js, "utf8").replace(/\nwindow\.zbBuild = .*\n$/, "") + `\nwindow.zbBuild = "${mark}";\n`;
  writeFileSync(js, text);
  rmSync(js + ".gz", { force: true });
  rmSync(js + ".br", { force: true });
  const hash = createHash("sha256").update(text).digest("hex");
  const sw = path.join(dir, "sw.js");
  writeFileSync(sw, readFileSync(sw, "utf8")
    .replace(/"zunderbay\.js": "[0-9a-f]+"/, `"zunderbay.js": "${hash}"`)
    .replace(/const CACHE = "zunderbay-[^"]*"/, `const CACHE = "zunderbay-${mark}"`));
}

async function running(page) {
  await page.waitForFunction(() => document.documentElement.dataset.zbState === "running", null,
    { timeout: 30000, polling: 250 });
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

test("a new build reaches an open tab at its next start, never in the middle of a game", async () => {
  const dir = mkdtempSync(path.join(tmpdir(), "zb-update-"));
  cpSync(pageDir, dir, { recursive: true });
  const server = await serve(dir);
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 600 } });
    const page = await context.newPage();
    await page.goto(server.address);
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready);

    // Shown again after a while: the new build is fetched and made ready,
    // and the running game goes on untouched.
    newBuild(dir, "second");
    await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
    await page.waitForFunction(async () => (await caches.keys()).join() === "zunderbay-second", null,
      { timeout: 20000, polling: 250 });
    assert.equal(await page.evaluate(() => window.zbBuild), undefined);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.zbState), "running");
    await page.reload();
    await running(page);
    assert.equal(await page.evaluate(() => window.zbBuild), "second");

    // Put there while the tab plays, and only a reload: that start already
    // plays it.
    newBuild(dir, "third");
    await page.reload();
    await page.waitForFunction(() => window.zbBuild === "third" &&
      document.documentElement.dataset.zbState === "running", null, { timeout: 30000, polling: 250 });
    assert.deepEqual(await cacheNames(page), ["zunderbay-third"]);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
