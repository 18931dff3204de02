// The page speaks the browser's language: the first panels in the reader's
// preferred language, English for one the game does not have, and --lang in
// the address above both. The page's own messages follow the same language,
// even when the game's files never arrive.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve } from "../../scripts/web-serve.mjs";
import { startBrowser, GamePage, pageDir } from "./support.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env?.close(); });

const consentTitle = "PopupCanvas/ConsentPanel/ConsentTitle";

for (const [locale, args, title] of [
  ["de-DE", [], "Werbung hält dieses\nSpiel kostenlos."],
  ["ru-RU", [], "Реклама помогает игре\nоставаться бесплатной."],
  ["sv-SE", [], "Ads help keep\nthis game free."],
  ["de-DE", ["--lang", "fr"], "La pub permet à ce jeu\nde rester gratuit."],
]) {
  test(`a browser in ${locale}${args.length ? " with " + args.join(" ") : ""}`, async () => {
    const context = await env.browser.newContext({ locale, viewport: { width: 680, height: 384 } });
    try {
      const game = await GamePage.open(context, env.server.address,
        { args: ["--trace", "/dev/tty", ...args], renderer: "software" });
      const label = await game.lineWhere((l) => l.kind === "object" && l.path === consentTitle,
        60000, "the consent panel's title in a snapshot");
      assert.equal(label.text, title);
      const errors = game.trace.filter((l) => l.kind === "log" && l.level === "error");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test("a German browser whose data file fails for good reads why, and Retry, in German", async () => {
  const server = await serve(pageDir, 0, { hold: (name) => (name === "zunderbay.data" ? "fail" : undefined) });
  const context = await env.browser.newContext({ locale: "de-DE", serviceWorkers: "block",
    viewport: { width: 1024, height: 600 } });
  try {
    const game = await GamePage.open(context, server.address, { args: ["--trace", "/dev/tty"] });
    const { page } = game;
    await page.waitForFunction(() => document.documentElement.dataset.zbState === "unloaded", null,
      { timeout: 40000, polling: 250 });
    assert.equal(await page.textContent("#message-text"), "Das Spiel konnte nicht geladen werden.");
    // The technical part stays as the browser said it, for a grown-up to pass on.
    assert.match(await page.textContent("#message-detail"),
      /^Für Erwachsene: Ein Teil des Spiels \(zunderbay\.data: .*\) ist auch nach mehreren Versuchen/);
    assert.ok(await page.isVisible("#retry"));
    assert.equal(await page.textContent("#retry"), "Erneut versuchen");
    assert.equal(await page.getAttribute("html", "lang"), "de");
  } finally {
    await context.close();
    await server.close();
  }
});
