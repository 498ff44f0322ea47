#!/usr/bin/env node
// Serves the web build on 127.0.0.1 with what its files need: the right
// types (application/wasm lets the browser compile while it downloads),
// compression (gzip), revalidation by ETag so a reload fetches nothing that
// did not change, and nothing outside the folder.
//   node tests/web/serve.cjs [FOLDER] [--port N]   (port 0: any free one)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const crypto = require("crypto");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
};
const COMPRESSED = new Set([".html", ".js", ".css", ".wasm", ".data", ".json"]);

function createServer(root) {
  root = path.resolve(root);
  const cache = new Map(); // path -> {mtime, etag, raw, gzip}
  function load(file) {
    const stat = fs.statSync(file);
    const kept = cache.get(file);
    if (kept && kept.mtime === stat.mtimeMs && kept.size === stat.size) return kept;
    const raw = fs.readFileSync(file);
    const entry = {
      mtime: stat.mtimeMs,
      size: stat.size,
      raw,
      etag: '"' + crypto.createHash("sha1").update(raw).digest("hex").slice(0, 20) + '"',
      gzip: COMPRESSED.has(path.extname(file)) ? zlib.gzipSync(raw, { level: 6 }) : null,
    };
    cache.set(file, entry);
    return entry;
  }
  return http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, "." + rel);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let entry;
    try {
      if (!fs.statSync(file).isFile()) throw new Error("not a file");
      entry = load(file);
    } catch (e) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: entry.etag,
      "X-Content-Type-Options": "nosniff",
      "Cross-Origin-Opener-Policy": "same-origin",
      Vary: "Accept-Encoding",
    };
    if (req.headers["if-none-match"] === entry.etag) {
      res.writeHead(304, headers).end();
      return;
    }
    let body = entry.raw;
    if (entry.gzip && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      body = entry.gzip;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });
}

module.exports = { createServer };

if (require.main === module) {
  const args = process.argv.slice(2);
  let port = 8080;
  const portAt = args.indexOf("--port");
  if (portAt >= 0) {
    port = Number(args[portAt + 1]);
    args.splice(portAt, 2);
  }
  const root = args[0] || path.join(__dirname, "..", "..", "build", "web");
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve: ${root} has no index.html; build it with scripts/web`);
    process.exit(1);
  }
  const server = createServer(root);
  server.listen(port, "127.0.0.1", () => {
    console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  });
}
