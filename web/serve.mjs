// A small static file server for the browser build, on 127.0.0.1 only. Used by `./wk web`
// (node web/serve.mjs FOLDER [PORT]) and started and stopped by the browser tests themselves.
import { createServer } from "node:http";
import { createServer as createSocketServer } from "node:net";
import { realpathSync } from "node:fs";
import { readFile, realpath } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
};

// Whether `file` is `root` or lies below it.
function inside(root, file) {
  return file === root || file.startsWith(root + sep);
}

// The real path of `path` (no symbolic link left in it), or the path itself when it names
// nothing.
function real(path) {
  try {
    return realpathSync(path);
  } catch {
    return path;
  }
}

// Serves `folder` on a port (0: any free one); resolves to { server, url } once listening.
// Paths are checked twice: as written, and once every symbolic link in them is resolved, so
// that a link in the folder to a file or folder outside it serves nothing.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const realRoot = real(root);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      // A malformed escape (such as "%E0%A4%A") names no file; it must not end the server.
      response.writeHead(400, { "Content-Type": "text/plain" }).end("bad request\n");
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (!inside(root, file)) {
      response.writeHead(403).end();
      return;
    }
    let target;
    try {
      target = await realpath(file);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    if (!inside(realRoot, target)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(target);
      response.writeHead(200, {
        "Content-Type": types[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

const defaultPort = 8080;
// How many ports after the default are tried when it is taken.
const nextPorts = 20;

// The port a command line names: a whole number from 1 to 65535, or null.
export function portFrom(text) {
  if (!/^[0-9]{1,5}$/.test(text)) return null;
  const port = Number(text);
  return port >= 1 && port <= 65535 ? port : null;
}

// Whether nothing listens on `port` of 127.0.0.1 now.
function isFree(port) {
  return new Promise((done) => {
    const probe = createSocketServer();
    probe.once("error", () => done(false));
    probe.listen(port, "127.0.0.1", () => probe.close(() => done(true)));
  });
}

// A port that is free now, from the few after `port`, else one the system picks.
async function freePortAfter(port) {
  for (let p = port + 1; p <= Math.min(port + nextPorts, 65535); ++p)
    if (await isFree(p)) return p;
  return new Promise((done) => {
    const probe = createSocketServer();
    probe.listen(0, "127.0.0.1", () => {
      const { port: picked } = probe.address();
      probe.close(() => done(picked));
    });
  });
}

// One line for a server that could not listen on `port`.
async function cannotListen(port, error) {
  if (error.code === "EADDRINUSE")
    return `port ${port} is in use on 127.0.0.1: stop what uses it, or give another port, ` +
           `such as ${await freePortAfter(port)}, which is free now (./wk web PORT)`;
  if (error.code === "EACCES")
    return `port ${port} needs more rights than this user has: give a port above 1023`;
  return `cannot serve on port ${port}: ${error.message}`;
}

// `./wk web [PORT]`: the port given, or the default and, when that is taken, the next free one.
async function main(folder = ".", portText) {
  const fail = (line, status) => {
    console.error(`wirekit: ${line}`);
    process.exit(status);
  };
  if (portText !== undefined) {
    const port = portFrom(portText);
    if (port === null)
      fail(`'${portText}' is not a port: give a number from 1 to 65535, such as ${defaultPort}`, 2);
    try {
      return await serve(folder, port);
    } catch (error) {
      fail(await cannotListen(port, error), 1);
    }
  }
  for (let port = defaultPort; port <= defaultPort + nextPorts; ++port) {
    try {
      const served = await serve(folder, port);
      if (port !== defaultPort)
        console.log(`wirekit: port ${defaultPort} is in use, so port ${port} serves instead`);
      return served;
    } catch (error) {
      if (error.code !== "EADDRINUSE") fail(await cannotListen(port, error), 1);
    }
  }
  fail(`ports ${defaultPort} to ${defaultPort + nextPorts} are all in use: give a free one ` +
       `(./wk web PORT)`, 1);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder = ".", port] = process.argv.slice(2);
  const { url } = await main(folder, port);
  console.log(`wirekit: serving ${folder} at ${url} (Ctrl-C stops)`);
}
