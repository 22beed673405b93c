// A small static file server for the browser build, on 127.0.0.1 only. Used by `./wk web`
// (node web/serve.mjs FOLDER [PORT]) and started and stopped by the browser tests themselves.
import { createServer } from "node:http";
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

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder = ".", port = "8080"] = process.argv.slice(2);
  const { url } = await serve(folder, Number(port));
  console.log(`wirekit: serving ${folder} at ${url} (Ctrl-C stops)`);
}
