// wkview's page in headless Chromium: the sample it opens, the choice of another, keys that
// turn the picture, a file of the user's own, and a query that cannot reach the command line.
// Its views are the native viewer's: each snapshot equals the native run's with the same keys
// and a mouse (the page always has one, so its cursor stands at the centre in every view).
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { decode, differences, nativeAvailable, nativeSnapshots } from "./images.mjs";
import { canvasPixels, openProgram, pageStatus, sourceDir, startBrowser, stateReached } from "./support.mjs";

let session;
let folder;  // the user's files for the upload
before(async () => {
  session = await startBrowser();
  folder = mkdtempSync(join(tmpdir(), "wirekit-wkview-"));
});
after(async () => {
  await session?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

const samples = join(sourceDir, "data");

// What the page says, with the choice of file and the command it runs.
async function pageText(page) {
  return { ...await pageStatus(page), ...await page.evaluate(() => ({
    command: document.getElementById("command").textContent,
    note: document.getElementById("choice-note").hidden
      ? "" : document.getElementById("choice-note").textContent,
    settings: document.getElementById("settings").textContent,
    sample: document.getElementById("sample").value,
  })) };
}

// Lit pixels on the canvas: more than the mouse cursor's 16 x 16 can light.
async function pictureShown(page) {
  await page.waitForFunction(() => {
    const d = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++lit;
    return lit > 256;
  }, { polling: 50 });
}

// Presses `keys` on the picture, then Esc; resolves once the viewer has ended with status 0.
async function pressThenQuit(page, keys) {
  await page.focus("#screen");
  for (const key of keys) await page.keyboard.press(key);
  await page.keyboard.press("Escape");
  assert.equal(await stateReached(page, "ended", "failed"), "ended");
  assert.equal((await pageText(page)).status, "0");
}

// The page's snapshots equal the native viewer's run with `args` and the key script `keys`;
// without a native build (a developer's machine, never CI) there is nothing to compare with.
async function sameAsNative(t, page, args, keys, name) {
  if (!nativeAvailable("wkview")) {
    assert.ok(!process.env.CI, "no native release build to compare with");
    t.diagnostic("no native release build: the views are not compared");
    return;
  }
  const native = nativeSnapshots("wkview", args, keys, { WIREKIT_MOUSE: "" }).map(decode);
  assert.equal(await page.$$eval("#snapshots canvas", (c) => c.length), native.length);
  for (const [i, expected] of native.entries()) {
    const id = `#frame-${String(i + 1).padStart(4, "0")}`;
    assert.equal(differences(await canvasPixels(page, id), 640, 480, expected, `${name}-${i + 1}`),
                 null);
  }
}

describe("wkview's samples", () => {
  test("opens house.scene, draws it as natively, and the keys turn, zoom and clip it", async (t) => {
    const { page, problems } = await openProgram(session, "wkview", "snapshot=1");
    await pictureShown(page);
    const opened = await pageText(page);
    assert.equal(opened.command, "wkview /data/house.scene");
    assert.equal(opened.sample, "house.scene");
    assert.equal(opened.note, "");
    const start = await canvasPixels(page, "#screen");
    await page.focus("#screen");
    await page.keyboard.press("ArrowLeft");
    await page.waitForFunction((earlier) => {
      const d = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
      return d.some((v, i) => v !== earlier[i]);
    }, { polling: 50 }, [...start]);
    await pressThenQuit(page, ["+", "c"]);
    await sameAsNative(t, page, [join(samples, "house.scene")], "left,+,c,esc", "web-wkview-house");
    assert.deepEqual(problems, []);
    await page.close();
  });

  // Chosen from the list: the page restarts with the choice, and the graph gets its count.
  const choices = [
    { file: "cube.scene", command: "wkview /data/cube.scene",
      native: [join(samples, "cube.scene")] },
    { file: "torus.graph", command: "wkview --graph /data/torus.graph --vertices 512",
      native: ["--graph", join(samples, "torus.graph"), "--vertices", "512"] },
  ];
  for (const choice of choices) {
    test(`choosing ${choice.file} from the list shows it`, async (t) => {
      const { page, problems } = await openProgram(session, "wkview", "snapshot=1&speed=max");
      await stateReached(page, "running");
      await Promise.all([page.waitForNavigation(), page.select("#sample", choice.file)]);
      await pictureShown(page);
      const shown = await pageText(page);
      assert.equal(shown.command, choice.command);
      assert.equal(shown.sample, choice.file);
      assert.match(shown.settings, /WIREKIT_SPEED=max/, "the settings are kept");
      assert.doesNotMatch(shown.settings, /FILE/);
      await pressThenQuit(page, []);
      await sameAsNative(t, page, choice.native, "esc", `web-wkview-${choice.file}`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test("the query names a sample or nothing: never a path, an option or more arguments", async () => {
    const queries = ["file=--help", "file=../../etc/passwd", "file=cube.scene%20--list",
                     "file=/data/cube.scene", "file=", "upload=cube.scene",
                     `file=%1b]0;title%07${"x".repeat(5000)}`];
    for (const query of queries) {
      const { page } = await openProgram(session, "wkview", query);
      await pictureShown(page);
      const shown = await pageText(page);
      assert.equal(shown.command, "wkview /data/house.scene", query);
      assert.notEqual(shown.note, "", query);
      // A name from the address is shown escaped and cut short.
      assert.ok(shown.note.length < 200, `${query}: ${shown.note.length}`);
      assert.doesNotMatch(shown.note, /[\x00-\x1f\x7f]/, query);
      await pressThenQuit(page, []);
      await page.close();
    }
  });

  test("the index lists wkview with its description", async () => {
    const page = await session.browser.newPage();
    await page.goto(`${session.url}index.html`);
    const item = await page.$eval('li a[href="wkview.html"]', (a) => a.parentElement.textContent);
    assert.match(item, /^wkview: the wireframe viewer on a sample scene or graph/);
    await page.close();
  });
});

describe("a file of the user's own", () => {
  // Chooses `name` holding `text` on the page, as a graph of `vertices` when given, and opens it.
  async function openOwn(page, name, text, vertices) {
    const path = join(folder, name);
    writeFileSync(path, text);
    const input = await page.$("#own-file");
    await input.uploadFile(path);
    if (vertices !== undefined) {
      await page.select("#own-format", "graph");
      await page.type("#own-vertices", vertices);
    }
    await Promise.all([page.waitForNavigation(), page.click("#own-open")]);
  }

  const cubeGraph = readFileSync(join(samples, "cube.graph"), "utf8");
  const failures = [
    { name: "bad.scene", text: "abc\n",
      error: "wkview: /upload/bad.scene:1:1: expected the number of polygons" },
    { name: "cube.graph", text: cubeGraph, vertices: "9",
      error: "wkview: /upload/cube.graph: holds 8 vertices, not the 9 that --vertices gives" },
  ];
  for (const failure of failures) {
    test(`${failure.name}${failure.vertices ? ` of ${failure.vertices} vertices` : ""}: the viewer's message is on the page`, async () => {
      const { page, problems } = await openProgram(session, "wkview");
      await stateReached(page, "running");
      await openOwn(page, failure.name, failure.text, failure.vertices);
      assert.equal(await stateReached(page, "ended", "failed"), "ended");
      const shown = await pageText(page);
      assert.equal(shown.status, "1");
      assert.ok(shown.line.startsWith(`wkview ended with exit status 1: ${failure.error}`),
                shown.line);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test("a graph of its own, under a name made safe, is shown as natively", async (t) => {
    const { page, problems } = await openProgram(session, "wkview", "snapshot=1");
    await stateReached(page, "running");
    await openOwn(page, "my cube (2).graph", cubeGraph, "8");
    await pictureShown(page);
    const shown = await pageText(page);
    assert.equal(shown.command, "wkview --graph /upload/my_cube__2_.graph --vertices 8");
    await pressThenQuit(page, ["ArrowUp"]);
    // The native run of the same bytes under the same name: the status line names the file.
    const same = join(folder, "my_cube__2_.graph");
    writeFileSync(same, cubeGraph);
    await sameAsNative(t, page, ["--graph", same, "--vertices", "8"], "up,esc", "web-wkview-own");
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("a graph without its vertex count is not opened", async () => {
    const { page } = await openProgram(session, "wkview");
    await pictureShown(page);
    // The README's picture of a page, as the browser shows it.
    if (process.env.WIREKIT_WEB_SCREENSHOT) {
      await page.screenshot({ path: process.env.WIREKIT_WEB_SCREENSHOT });
    }
    const path = join(folder, "count.graph");
    writeFileSync(path, cubeGraph);
    await (await page.$("#own-file")).uploadFile(path);
    assert.equal(await page.$eval("#own-format", (s) => s.value), "graph", "taken from the name");
    await page.click("#own-open");
    await page.waitForFunction(() => !document.getElementById("choice-note").hidden);
    const shown = await pageText(page);
    assert.match(shown.note, /needs its vertex count/);
    assert.equal(shown.command, "wkview /data/house.scene");
    assert.equal(new URL(page.url()).search, "");
    await page.close();
  });
});
