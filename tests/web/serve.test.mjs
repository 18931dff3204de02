// The server's side of a page that loads once: the best compressed copy the
// browser takes, never a stale one, a strong ETag per copy answered with
// 304, and nothing outside its folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { serve } from "../../scripts/web-serve.mjs";

function get(address, name, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request(new URL(name, address), { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on("error", reject);
    req.end();
  });
}

test("each file in the copy the browser takes, revalidated by ETag, and nothing else", async () => {
  const dir = mkdtempSync(path.join(tmpdir(), "zb-serve-"));
  const text = "let game = 1;\n".repeat(200);
  writeFileSync(path.join(dir, "a.js"), text);
  writeFileSync(path.join(dir, "a.js.gz"), gzipSync(text));
  writeFileSync(path.join(dir, "a.js.br"), brotliCompressSync(text));
  // A copy older than its file is left over from an earlier build.
  writeFileSync(path.join(dir, "b.js"), text);
  writeFileSync(path.join(dir, "b.js.gz"), gzipSync("old"));
  utimesSync(path.join(dir, "b.js.gz"), new Date(1000), new Date(1000));
  const server = await serve(dir);
  try {
    const cases = [
      { file: "a.js", accept: "gzip, deflate, br", encoding: "br" },
      { file: "a.js", accept: "gzip, deflate", encoding: "gzip" },
      { file: "a.js", accept: "br;q=0, gzip", encoding: "gzip" },
      { file: "a.js", accept: "", encoding: undefined },
      { file: "b.js", accept: "gzip, br", encoding: undefined },
    ];
    const tags = new Set();
    for (const c of cases) {
      const what = `${c.file} for "${c.accept}"`;
      const r = await get(server.address, c.file, { "accept-encoding": c.accept });
      assert.equal(r.status, 200, what);
      assert.equal(r.headers["content-encoding"], c.encoding, what);
      assert.equal(r.headers["cache-control"], "no-cache", what);
      assert.match(r.headers.etag, /^"[^"]+"$/, `${what}: a strong ETag`);
      tags.add(`${c.encoding}:${r.headers.etag}`);
      const again = await get(server.address, c.file, { "accept-encoding": c.accept, "if-none-match": r.headers.etag });
      assert.equal(again.status, 304, what);
      assert.equal(again.body.length, 0, what);
    }
    // Another copy, another tag.
    const forA = [...tags].filter((t) => !t.startsWith("undefined")).map((t) => t.split(":")[1]);
    assert.equal(new Set(forA).size, forA.length);
    for (const name of ["/../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/missing.js"])
      assert.equal((await get(server.address, name)).status, 404, name);
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
