// The static server of `./wk web`: it serves the folder with the types browsers need, refuses
// what lies outside it or names no path (by a symbolic link too), and keeps serving after a bad
// request.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync, mkdirSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { request } from "node:http";
import { createServer as createNetServer } from "node:net";
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";

const serverScript = fileURLToPath(new URL("../serve.mjs", import.meta.url));

// A raw GET, so that the path reaches the server exactly as written (fetch would normalize it).
function get(url, path) {
  const { hostname, port } = new URL(url);
  return new Promise((done, fail) => {
    const req = request({ hostname, port, path, method: "GET" }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => done({ status: res.statusCode, type: res.headers["content-type"],
                                 body: Buffer.concat(chunks).toString() }));
    });
    req.setTimeout(5000, () => req.destroy(new Error(`no answer to ${path}`)));
    req.on("error", fail);
    req.end();
  });
}

test("the server answers each request by its path and survives bad ones", async () => {
  const root = mkdtempSync(join(tmpdir(), "wirekit-serve-"));
  mkdirSync(join(root, "site"));
  writeFileSync(join(root, "site", "index.html"), "<p>home</p>");
  writeFileSync(join(root, "site", "x.wasm"), "\0asm");
  writeFileSync(join(root, "secret.txt"), "outside");
  const { server, url } = await serve(join(root, "site"));
  try {
    const cases = [
      { path: "/", status: 200, type: "text/html; charset=utf-8", body: "<p>home</p>" },
      { path: "/x.wasm", status: 200, type: "application/wasm" },
      { path: "/missing.js", status: 404 },
      { path: "/%E0%A4%A", status: 400 },
      { path: "/../secret.txt", status: 404 },  // the URL's own dot segments stay inside
      { path: "/%2e%2e/secret.txt", status: 404 },
      { path: "/..%2fsecret.txt", status: 403 },  // an escaped slash decodes to a way out
      { path: "/index.html", status: 200, body: "<p>home</p>" },  // still serving
    ];
    for (const c of cases) {
      const r = await get(url, c.path);
      assert.equal(r.status, c.status, c.path);
      if (c.type) assert.equal(r.type, c.type, c.path);
      if (c.body) assert.equal(r.body, c.body, c.path);
      assert.ok(!r.body.includes("outside"), c.path);
    }
  } finally {
    server.close();
  }
});

// Symbolic links are followed only as far as the folder: a link to a file or folder outside
// is refused, one to a file inside is served, and so is the folder reached through a link.
test("the server keeps to its folder through symbolic links", async () => {
  const root = mkdtempSync(join(tmpdir(), "wirekit-serve-links-"));
  mkdirSync(join(root, "site"));
  mkdirSync(join(root, "private"));
  writeFileSync(join(root, "site", "page.html"), "<p>page</p>");
  writeFileSync(join(root, "secret.txt"), "outside");
  writeFileSync(join(root, "private", "key.txt"), "outside");
  symlinkSync(join(root, "secret.txt"), join(root, "site", "file-link.txt"));
  symlinkSync(join(root, "private"), join(root, "site", "folder-link"));
  symlinkSync("page.html", join(root, "site", "inner-link.html"));
  symlinkSync(join(root, "site"), join(root, "site-link"));
  for (const folder of ["site", "site-link"]) {
    const { server, url } = await serve(join(root, folder));
    try {
      const cases = [
        { path: "/file-link.txt", status: 403 },
        { path: "/folder-link/key.txt", status: 403 },
        { path: "/inner-link.html", status: 200, body: "<p>page</p>" },
        { path: "/page.html", status: 200, body: "<p>page</p>" },
      ];
      for (const c of cases) {
        const r = await get(url, c.path);
        assert.equal(r.status, c.status, `${folder} ${c.path}`);
        if (c.body) assert.equal(r.body, c.body, `${folder} ${c.path}`);
        assert.ok(!r.body.includes("outside"), `${folder} ${c.path}`);
      }
    } finally {
      server.close();
    }
  }
});

// `node serve.mjs FOLDER [PORT]` as ./wk web runs it: until it serves, its standard output and
// error and, if it ended, its status.
function startServer(...args) {
  const child = spawn(process.execPath, [serverScript, ...args], { stdio: ["ignore", "pipe", "pipe"] });
  const seen = { out: "", err: "", status: null };
  child.stdout.on("data", (d) => { seen.out += d; });
  child.stderr.on("data", (d) => { seen.err += d; });
  const ended = new Promise((done) => child.on("exit", (code) => { seen.status = code; done(); }));
  const serving = new Promise((done) => {
    const poll = setInterval(() => {
      if (seen.out.includes("serving") || seen.status !== null) {
        clearInterval(poll);
        done();
      }
    }, 20);
  });
  return { child, seen, ended, serving };
}

// A plain listener on 127.0.0.1, holding `port` (0: any free one).
function hold(port) {
  return new Promise((done, fail) => {
    const s = createNetServer();
    s.once("error", fail);
    s.listen(port, "127.0.0.1", () => done(s));
  });
}

test("a bad port or one in use is one line saying what to do, not a stack trace", async () => {
  const site = mkdtempSync(join(tmpdir(), "wirekit-serve-"));
  const taken = await hold(0);
  const busy = taken.address().port;
  try {
    const cases = [
      { args: ["bogus"], status: 2, line: /^wirekit: 'bogus' is not a port: give a number from 1 to 65535, such as 8080\n$/ },
      { args: ["70000"], status: 2, line: /^wirekit: '70000' is not a port/ },
      { args: [String(busy)], status: 1,
        line: new RegExp(`^wirekit: port ${busy} is in use on 127\\.0\\.0\\.1: stop what uses it, or give another port, such as [0-9]+, which is free now \\(\\./wk web PORT\\)\\n$`) },
    ];
    for (const c of cases) {
      const run = startServer(site, ...c.args);
      await run.ended;
      assert.equal(run.seen.status, c.status, c.args[0]);
      assert.match(run.seen.err, c.line, c.args[0]);
      assert.equal(run.seen.err.split("\n").length, 2, run.seen.err);
      assert.equal(run.seen.out, "", c.args[0]);
    }
  } finally {
    taken.close();
  }
});

test("with the default port taken, the server says so and serves on a free one", async () => {
  const site = mkdtempSync(join(tmpdir(), "wirekit-serve-"));
  writeFileSync(join(site, "index.html"), "<p>here</p>");
  // Whoever holds 8080 (this test, or another server on the machine), it is taken.
  const blocker = await hold(8080).catch(() => null);
  const run = startServer(site);
  try {
    await run.serving;
    const moved = run.seen.out.match(/^wirekit: port 8080 is in use, so port ([0-9]+) serves instead\n/);
    assert.ok(moved, run.seen.out + run.seen.err);
    const url = `http://127.0.0.1:${moved[1]}/`;
    assert.ok(run.seen.out.includes(`at ${url} (Ctrl-C stops)`), run.seen.out);
    assert.equal((await get(url, "/")).body, "<p>here</p>");
  } finally {
    run.child.kill();
    await run.ended;
    if (blocker) blocker.close();
  }
});
