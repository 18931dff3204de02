// The same frame drawn by the desktop build and by the page: the browser's
// libraries are other builds of the same sources, so the pictures agree but
// for the anti-aliased edges of shapes and the text (the desktop's SDL_ttf
// shapes text with HarfBuzz, the page's places glyphs one by one).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { root, startBrowser, GamePage, assertNoProblems } from "./support.mjs";

const desktopGame = [process.env.ZB_NATIVE_GAME, path.join(root, "build/ci/zunderbay"),
  path.join(root, "build/release/zunderbay")].find((p) => p && existsSync(p));

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env?.close(); });

const CASES = [
  { name: "the main menu at a first start, with the privacy notice's text", args: ["--frame", "150"] },
  { name: "the treatment with the tools in", args: ["--scene", "3", "--animal", "1", "--frame", "300"] },
];

for (const c of CASES) {
  test(`desktop and page draw the same frame: ${c.name}`, async () => {
    assert.ok(desktopGame, "no desktop build to compare with: ./scripts/web builds one in build/release, " +
      "or ZB_NATIVE_GAME names one");
    const dir = mkdtempSync(path.join(tmpdir(), "zb-shot-"));
    const context = await env.browser.newContext({ viewport: { width: 1360, height: 768 } });
    try {
      execFileSync(desktopGame, ["--screenshot", path.join(dir, "desktop.png"), ...c.args, "--data-dir", dir],
        { stdio: "pipe" });
      const desktop = readFileSync(path.join(dir, "desktop.png"));
      const game = await GamePage.open(context, env.server.address,
        { args: ["--screenshot", "/tmp/page.png", ...c.args] });
      const state = await game.waitForEnd(60000);
      assert.deepEqual(state.zbStatus, "0");
      const diff = await game.page.evaluate(async (desktopBase64) => {
        const decode = async (bytes) => {
          const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
            { colorSpaceConversion: "none", premultiplyAlpha: "none" });
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const g = canvas.getContext("2d");
          g.drawImage(bitmap, 0, 0);
          return { w: bitmap.width, h: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
        };
        const a = await decode(Uint8Array.from(atob(desktopBase64), (ch) => ch.charCodeAt(0)));
        const b = await decode(Module.FS.readFile("/tmp/page.png"));
        if (a.w !== b.w || a.h !== b.h) return { size: [a.w, a.h, b.w, b.h] };
        let off = 0;
        let sum = 0;
        for (let i = 0; i < a.data.length; i += 4) {
          let d = 0;
          for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(a.data[i + k] - b.data[i + k]));
          sum += d;
          if (d > 8) ++off;
        }
        const n = a.w * a.h;
        return { offShare: off / n, meanDiff: sum / n };
      }, desktop.toString("base64"));
      assert.equal(diff.size, undefined, `pictures of different sizes: ${diff.size}`);
      console.log(`# ${c.name}: ${(diff.offShare * 100).toFixed(2)} % of pixels differ by more than 8/255, mean difference ${diff.meanDiff.toFixed(3)}/255`);
      assert.ok(diff.offShare < 0.02, `${(diff.offShare * 100).toFixed(2)} % of the pixels differ by more than 8/255 (at most 2 %)`);
      assert.ok(diff.meanDiff < 1, `mean difference ${diff.meanDiff.toFixed(2)}/255 (at most 1)`);
      assertNoProblems(assert, game);
    } finally {
      await context.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
