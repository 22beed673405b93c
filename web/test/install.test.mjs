// The installed browser build: `cmake --install` puts every page with its .js and .wasm in one
// folder, and each program listed on the index starts from there.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { openProgram, siteDir, startBrowser, stateReached } from "./support.mjs";

let prefix;
let session;
before(async () => {
  prefix = mkdtempSync(join(tmpdir(), "wirekit-web-install-"));
  execFileSync("cmake", ["--install", siteDir, "--prefix", prefix], { stdio: "ignore" });
  session = await startBrowser(join(prefix, "web"));
});
after(async () => {
  await session?.close();
  if (prefix) rmSync(prefix, { recursive: true, force: true });
});

test("every program on the index is installed whole and starts", async () => {
  const folder = join(prefix, "web");
  const index = await session.browser.newPage();
  await index.goto(`${session.url}index.html`);
  const programs = await index.$$eval("li a", (links) =>
    links.map((a) => a.getAttribute("href").replace(/\.html$/, "")));
  await index.close();
  for (const name of ["clipdemo", "palramp", "crosshair"]) assert.ok(programs.includes(name), name);
  const pages = readdirSync(folder).filter((f) => f.endsWith(".html") && f !== "index.html");
  assert.deepEqual(pages.sort(), programs.map((p) => `${p}.html`).sort());
  // What every page loads beside its program: the page's script, its style and the GIF encoder.
  for (const file of ["wirekit.js", "wirekit.css", "omggif.js"]) {
    assert.ok(existsSync(join(folder, file)), file);
  }
  for (const name of programs) {
    for (const ext of [".js", ".wasm"]) assert.ok(existsSync(join(folder, name + ext)), name + ext);
    const { page, problems } = await openProgram(session, name, "keys=");
    assert.equal(await stateReached(page, "ended", "failed"), "ended", name);
    assert.equal(await page.evaluate(() => document.body.dataset.status), "0", name);
    assert.deepEqual(problems, [], name);
    await page.close();
  }
});
