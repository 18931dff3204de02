// Takes a picture of the page as a tablet shows it (4:3, doubled pixels):
//   node tests/web/page-shot.mjs OUT.png SECONDS [game arguments...]
// waits SECONDS after the game has started, e.g. for the README's picture:
//   node tests/web/page-shot.mjs docs/screenshots/browser.png 24 --autoplay --offline
import { startBrowser, GamePage } from "./support.mjs";

const [out, seconds, ...args] = process.argv.slice(2);
if (!out || !(Number(seconds) >= 0)) {
  console.error("usage: node tests/web/page-shot.mjs OUT.png SECONDS [game arguments...]");
  process.exit(2);
}
const env = await startBrowser();
try {
  const context = await env.browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 });
  const game = await GamePage.open(context, env.server.address, { args });
  await game.page.waitForFunction(() => document.documentElement.dataset.zbState === "running");
  await game.page.waitForTimeout(Number(seconds) * 1000);
  await game.page.screenshot({ path: out });
  console.log(`page-shot: ${out}`);
} finally {
  await env.close();
}
