// A parent's first visit over a 10 Mbit/s line (40 ms each way), measured
// in headless Chromium against ./scripts/web serve's server over HTTPS (a
// certificate made for the run): the bytes that come over the line and the
// time from navigation to the game's first frame. The goals: at most
// 1.20 MB, and the first frame within 2.0 s. Over plain HTTP (--http),
// browsers take gzip, not brotli.
//   node bench/web/first_visit.mjs [RUNS] [--http]     (after ./scripts/web)
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve } from "../../scripts/web-serve.mjs";
import { chromiumPath, pageDir } from "../../tests/web/support.mjs";

// playwright-core as the browser tests have it installed.
const { chromium } = createRequire(new URL("../../tests/web/package.json", import.meta.url))("playwright-core");
const runs = Number(process.argv.find((a) => /^\d+$/.test(a)) || 5);
const https = !process.argv.includes("--http");
const line = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 2e6 / 8 };

let tls;
if (https) {
  const dir = mkdtempSync(path.join(tmpdir(), "zb-cert-"));
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", path.join(dir, "key.pem"), "-out", path.join(dir, "cert.pem")],
  { stdio: "pipe" });
  tls = { key: readFileSync(path.join(dir, "key.pem")), cert: readFileSync(path.join(dir, "cert.pem")) };
  rmSync(dir, { recursive: true, force: true });
}
const server = await serve(pageDir, 0, { tls });
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
const times = [];
let visit = [];
try {
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ignoreHTTPSErrors: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", line);
    const before = server.log.length;
    const started = Date.now();
    await page.goto(server.address);
    await page.waitForFunction(() => document.documentElement.dataset.zbState === "running", null,
      { timeout: 60000, polling: "raf" });
    // The frame after the runtime is up is the game's first.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    times.push((Date.now() - started) / 1000);
    // The service worker keeps its copies once the page has them.
    // (A certificate the browser was told to overlook is not enough for a
    // service worker: over HTTPS here it is refused, which changes nothing
    // of the first visit's downloads.)
    await page.evaluate(() => Promise.race([navigator.serviceWorker?.ready,
      new Promise((done) => setTimeout(done, 2000))]));
    visit = server.log.slice(before);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const mb = visit.reduce((sum, r) => sum + r.bytes, 0) / 1e6;
const files = visit.map((r) => `${r.path} ${r.encoding} ${r.bytes}`).join(", ");
console.log(`first visit over ${https ? "HTTPS" : "HTTP"} at 10 Mbit/s: ${mb.toFixed(2)} MB over the line ` +
  `(goal <= 1.20 MB: ${mb <= 1.2 ? "met" : "NOT met"}): ${files}`);
console.log(`first frame after ${median.toFixed(2)} s, median of ${runs} (${times.map((t) => t.toFixed(2)).join(", ")}); ` +
  `goal <= 2.0 s: ${median <= 2.0 ? "met" : "NOT met"}`);
