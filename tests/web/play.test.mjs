// The page played by hand: taps and clicks reach the game through the
// letterbox, and what the game stores outlives the page.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startBrowser, GamePage, pointOf, snapshotPoint, assertNoProblems } from "./support.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env?.close(); });

// No ads: a full-screen ad would wait for its close button.
const ARGS = ["--trace", "/dev/tty", "--ads", "fill=0"];

test("a tap on Play reaches the selection, and a tap on the patient starts a treatment", async () => {
  // A tablet: touch, a 4:3 screen (bars above and below the game) and two
  // device pixels to each of the page's.
  const context = await env.browser.newContext(
    { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    // The Play button slides in: where it ends, from a snapshot after that.
    const game = await GamePage.open(context, env.server.address, { args: [...ARGS, "--snapshot-at", "300"] });
    const { page } = game;
    await game.scene(0);
    const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state);
    // Sound waits for the player's first touch (a touch device's browser
    // gives it no earlier).
    assert.equal(await audioState(), "suspended");
    const isSound = (name) => (l) => l.kind === "sound" && l.op === "start" && l.name === name;
    // A first start: the privacy notice and the consent question come first.
    await game.pressUntil(await pointOf(page, "main_menu.json", "PopupCanvas/PrivacyPolicyPanel/OkButton"),
      isSound("Click"), { touch: true, what: "the notice's click" });
    assert.equal(await audioState(), "running");
    await game.pressUntil(await pointOf(page, "main_menu.json", "PopupCanvas/ConsentPanel/DeclineButton"),
      (l) => l.kind === "prefs" && l.key === "ConsentSet" && l.frame > 0, { touch: true, what: "the answer stored" });
    await game.pressUntil(await snapshotPoint(game, 300, "MenuCanvas/PlayButton"),
      (l) => l.kind === "scene" && l.index === 1, { touch: true, what: "the loading screen" });
    await game.scene(2, 20000);
    const atSelection = game.trace.length;
    await game.pressUntil(await pointOf(page, "selection.json", "SelectionCanvas/Panda"),
      (l) => l.kind === "scene" && l.index === 1 && game.trace.indexOf(l) >= atSelection,
      { touch: true, what: "the patient chosen" });
    await game.scene(3, 20000);
    assert.equal((await game.state()).zbState, "running");
    assertNoProblems(assert, game);
  } finally {
    await context.close();
  }
});

test("a declined consent and the first-start notice are remembered after a reload", async () => {
  const context = await env.browser.newContext({ viewport: { width: 1360, height: 768 } });
  const args = [...ARGS, "--snapshot-at", "60"];
  const panels = async (game) => {
    const active = {};
    for (const name of ["PrivacyPolicyPanel", "ConsentPanel"]) {
      const line = await game.lineWhere((l) => l.kind === "object" && l.frame === 60 && l.path === `PopupCanvas/${name}`);
      active[name] = line.active;
    }
    return active;
  };
  try {
    const game = await GamePage.open(context, env.server.address, { args });
    const { page } = game;
    assert.deepEqual(await panels(game), { PrivacyPolicyPanel: true, ConsentPanel: true });
    await game.pressUntil(await pointOf(page, "main_menu.json", "PopupCanvas/PrivacyPolicyPanel/OkButton"),
      (l) => l.kind === "sound" && l.name === "Click", { what: "the notice's click" });
    await game.pressUntil(await pointOf(page, "main_menu.json", "PopupCanvas/ConsentPanel/DeclineButton"),
      (l) => l.kind === "prefs" && l.key === "ConsentSet" && l.value === 0, { what: "the refusal stored" });
    const firstProblems = [...game.problems];

    // At once: nothing else may be needed for the write to reach storage.
    await game.goto(env.server.address, { args });
    assert.deepEqual(await panels(game), { PrivacyPolicyPanel: false, ConsentPanel: false });
    const stored = await page.evaluate(() => JSON.parse(
      Module.FS.readFile("/home/web_user/.local/share/zunderbay/prefs.json", { encoding: "utf8" })));
    assert.deepEqual(stored, { AdsPopUp: 1, ConsentSet: 0 });
    assert.deepEqual(game.trace.filter((l) => l.kind === "prefs"), [], "a second start writes no preference");
    assert.deepEqual(firstProblems, []);
    assertNoProblems(assert, game);
  } finally {
    await context.close();
  }
});

test("the store page opens in a new tab that has no hold on the game's page", async () => {
  const context = await env.browser.newContext({ viewport: { width: 1360, height: 768 } });
  // Nothing leaves the machine: the store's site is answered here.
  await context.route((url) => url.hostname !== "127.0.0.1",
    (route) => route.fulfill({ contentType: "text/html", body: "<title>store</title>" }));
  try {
    const game = await GamePage.open(context, env.server.address, { args: ARGS });
    const { page } = game;
    await game.pressUntil(await pointOf(page, "main_menu.json", "PopupCanvas/PrivacyPolicyPanel/OkButton"),
      (l) => l.kind === "sound" && l.name === "Click", { what: "the notice's click" });
    await game.pressUntil(await pointOf(page, "main_menu.json", "PopupCanvas/ConsentPanel/DeclineButton"),
      (l) => l.kind === "prefs" && l.key === "ConsentSet", { what: "the answer stored" });
    // A grown-up's device: the parental gate turned off in the settings,
    // which the game reads at its next start.
    await page.evaluate(() => {
      Module.FS.writeFile("/home/web_user/.local/share/zunderbay/settings.json", '{"parentalGate": false}');
      Module.zbSaveStorage();
    });
    await page.waitForTimeout(500);
    await game.goto(env.server.address, { args: ARGS });
    await game.scene(0);
    const popup = context.waitForEvent("page");
    popup.catch(() => {}); // reported by the press below when no tab comes
    const opened = await game.pressUntil(await pointOf(page, "main_menu.json", "MenuCanvas/RateButton"),
      (l) => l.kind === "url", { what: "the store page asked for" });
    const tab = await popup;
    await tab.waitForLoadState();
    assert.equal(tab.url(), "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay");
    assert.equal(opened.url, tab.url());
    assert.equal(await tab.evaluate(() => window.opener), null);
    assertNoProblems(assert, game);
  } finally {
    await context.close();
  }
});
