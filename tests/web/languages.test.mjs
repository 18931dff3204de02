// The page speaks the browser's language: the first panels in the reader's
// preferred language, English for one the game does not have, and --lang in
// the address above both.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startBrowser, GamePage } from "./support.mjs";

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
