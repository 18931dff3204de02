// Installable and offline: the manifest and the service worker let a tablet
// keep the game, and once loaded it starts again with the network gone.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../scripts/web-serve.mjs";
import { chromiumPath, pageDir, GamePage, assertNoProblems } from "./support.mjs";

test("the page is installable, and after one visit it starts and plays with no network", async () => {
  // A server that can be stopped, and a browser profile of its own (an
  // incognito one cannot install anything).
  const server = await serve(pageDir);
  const profile = mkdtempSync(path.join(tmpdir(), "zb-profile-"));
  const context = await chromium.launchPersistentContext(profile,
    { executablePath: chromiumPath, headless: true, viewport: { width: 1024, height: 600 } });
  try {
    const args = ["--trace", "/dev/tty", "--snapshot-at", "60"];
    const game = await GamePage.open(context, server.address, { args });
    const { page } = game;
    await game.scene(0);
    // The worker has fetched every file of the page once it is active.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active.state !== "activated")
        await new Promise((done) => registration.active.addEventListener("statechange", done));
    });
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);

    await server.close();
    await context.setOffline(true);
    const firstProblems = [...game.problems];
    await game.goto(server.address, { args });
    await game.scene(0, 20000);
    await game.lineWhere((l) => l.kind === "object" && l.frame === 60, 20000, "a second of play");
    assert.equal((await game.state()).zbState, "running");
    assert.deepEqual(firstProblems, []);
    assertNoProblems(assert, game);
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
