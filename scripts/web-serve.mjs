// A static file server for the browser build's folder, on the loopback
// address only: `node scripts/web-serve.mjs DIR [PORT]` (port 0 picks a free
// one), or `serve(dir, port, options)` from a test.
//
// It serves what any static host should: the precompressed copies that
// ./scripts/web writes beside each file (NAME.br, NAME.gz) with their
// Content-Encoding, a strong ETag per copy, and "Cache-Control: no-cache",
// so that a browser keeps every file and asks again with If-None-Match,
// which costs a 304 and no body while nothing changed.
import { createServer } from "node:http";
import { createServer as createTlsServer } from "node:https";
import { createHash } from "node:crypto";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// The encodings the folder may hold a copy in, best first.
const ENCODINGS = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// The encodings a request's Accept-Encoding allows ("q=0" refuses one).
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// Whether an If-None-Match header names `etag` (or is "*").
export function matchesEtag(header, etag) {
  if (!header) return false;
  return header.split(",").some((t) => {
    const tag = t.trim();
    return tag === "*" || tag === etag;
  });
}

function notFound() {
  return Object.assign(new Error("not found"), { code: "ENOENT" });
}

// Every request the server answered: { path, status, encoding, bytes }.
// `hold(name, req)` may answer a request itself (a test's broken network):
// it returns "fail" (500), "drop" (the connection closes mid-way), "stall"
// (the headers, then not a byte more) or nothing to serve the file.
// `tls` ({ key, cert }) serves over HTTPS, as a real host does: browsers
// take brotli only there.
export function serve(dir, port = 0, { hold, tls } = {}) {
  const root = path.resolve(dir);
  const log = [];
  // Hashes of the files read, by path and modification time.
  const tags = new Map();
  async function etagOf(file, stat) {
    const key = `${file}:${stat.mtimeMs}:${stat.size}`;
    let tag = tags.get(key);
    if (!tag) {
      const hash = createHash("sha256").update(await fs.readFile(file)).digest("base64url");
      tag = `"${hash.slice(0, 27)}"`;
      tags.set(key, tag);
    }
    return tag;
  }
  async function regularFile(file) {
    const stat = await fs.stat(file).catch(() => null);
    return stat && stat.isFile() ? stat : null;
  }
  const handler = async (req, res) => {
    const entry = { path: "", status: 0, encoding: "identity", bytes: 0 };
    try {
      const url = new URL(req.url, "http://localhost");
      let name = decodeURIComponent(url.pathname);
      entry.path = name;
      log.push(entry);
      if (req.method !== "GET" && req.method !== "HEAD") {
        entry.status = 405;
        res.writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" });
        return res.end("only GET and HEAD\n");
      }
      if (name.endsWith("/")) name += "index.html";
      const file = path.resolve(root, "." + name);
      // Nothing outside the folder, whatever the path says.
      if (file !== root && !file.startsWith(root + path.sep)) throw notFound();
      const plain = await regularFile(file);
      if (!plain) throw notFound();
      const what = hold && (await hold(path.basename(file), req));
      if (what === "fail") {
        entry.status = 500;
        res.writeHead(500, { "Content-Type": "text/plain", "Cache-Control": "no-store" });
        return res.end("error\n");
      }
      // The best copy the browser takes that is as new as the file itself.
      const accepted = acceptedEncodings(req.headers["accept-encoding"]);
      let sent = { file, stat: plain, encoding: null };
      for (const e of ENCODINGS) {
        if (!accepted.has(e.name)) continue;
        const stat = await regularFile(file + e.suffix);
        // (Compressors keep the file's time, some to the second only.)
        if (stat && stat.mtimeMs >= Math.floor(plain.mtimeMs / 1000) * 1000) {
          sent = { file: file + e.suffix, stat, encoding: e.name };
          break;
        }
      }
      const etag = await etagOf(sent.file, sent.stat);
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        ETag: etag,
        Vary: "Accept-Encoding",
      };
      if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
      entry.encoding = sent.encoding || "identity";
      if (matchesEtag(req.headers["if-none-match"], etag)) {
        entry.status = 304;
        res.writeHead(304, headers);
        return res.end();
      }
      headers["Content-Length"] = sent.stat.size;
      entry.status = 200;
      res.writeHead(200, headers);
      if (req.method === "HEAD") return res.end();
      if (what === "stall") {
        res.flushHeaders();
        return;
      }
      if (what === "drop") {
        // Half the body, then the connection goes, as on a shaky network.
        const half = Math.floor(sent.stat.size / 2);
        entry.bytes = half;
        const stream = createReadStream(sent.file, { start: 0, end: Math.max(half - 1, 0) });
        stream.on("end", () => res.destroy());
        return stream.pipe(res, { end: false });
      }
      entry.bytes = sent.stat.size;
      createReadStream(sent.file).pipe(res);
    } catch (error) {
      entry.status = error.code === "ENOENT" ? 404 : 500;
      res.writeHead(entry.status, { "Content-Type": "text/plain", "Cache-Control": "no-store" });
      res.end(error.code === "ENOENT" ? "not found\n" : "error\n");
    }
  };
  const server = tls ? createTlsServer(tls, handler) : createServer(handler);
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const address = `${tls ? "https" : "http"}://127.0.0.1:${server.address().port}/`;
      resolve({ address, log, close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node scripts/web-serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const { address } = await serve(dir, Number(port ?? 8080));
  console.log(`Serving ${dir} at ${address} (Ctrl+C stops)`);
}
