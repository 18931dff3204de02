// A whole self-playing round in the page, from the menu to the selection
// after the treatment, as `--autoplay` plays it on the desktop.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startBrowser, GamePage, assertNoProblems } from "./support.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env?.close(); });

test("?args=--autoplay plays a whole round and the page says the game has ended", async () => {
  // The software renderer: headless Chromium's WebGL is itself software and
  // twice as slow, and this test is about the round, not the drawing.
  const context = await env.browser.newContext({ viewport: { width: 960, height: 540 } });
  try {
    const game = await GamePage.open(context, env.server.address,
      { args: ["--autoplay", "--trace", "/dev/tty"], renderer: "software" });
    const state = await game.waitForEnd(6 * 60 * 1000);
    assert.equal(state.zbState, "ended");
    assert.equal(state.zbStatus, "0");
    const scenes = game.trace.filter((l) => l.kind === "scene").map((l) => l.index);
    assert.deepEqual(scenes, [0, 1, 2, 1, 3, 1, 2], "menu, selection, treatment and back to the selection");
    const errors = game.trace.filter((l) => l.kind === "log" && l.level === "error");
    assert.deepEqual(errors, []);
    assert.ok(game.trace.some((l) => l.kind === "sound" && l.name === "Task Complete"), "the treatment's sounds played");
    assert.match(await game.page.locator("#message").innerText(), /Thank you for playing/);
    assertNoProblems(assert, game);
  } finally {
    await context.close();
  }
});
