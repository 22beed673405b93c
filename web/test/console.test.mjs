// The standard streams on the console in headless Chromium: what streams_probe (the native
// tests' program of the era) writes with printf, puts, std::cout, write(1) and to standard error
// is drawn on the canvas as natively, and what it reads with scanf is typed on the page, echoed
// and edited there. Each picture is the native golden of the same run.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { differences, golden } from "./images.mjs";
import { canvasPixels, openProgram, pageStatus, startBrowser, stateReached } from "./support.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

async function outputHas(page, text) {
  await page.waitForFunction(
    (t) => document.getElementById("output").textContent.includes(t), {}, text);
}

// The RGBA bytes of the block of `width` x `height` at the top left of a 640-wide picture.
function topLeft(rgba, width, height) {
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(...rgba.subarray(y * 640 * 4, (y * 640 + width) * 4));
  return rows;
}

describe("console output", () => {
  // What the probe is asked to do, the key that ends it (none: it ends by itself), what the
  // page's output shows (standard output and standard error as written) and the golden.
  const graphicsOutput = "printf 42\nputs\nc\ncout 7\nwrite\nstderr\ncerr\ntab\tbs\b!\n";
  const egaLines = Array.from({ length: 27 }, (_, i) => `line ${i + 1}\n`).join("");
  const runs = [
    ["graphics", "q", graphicsOutput, "streams-graphics"],
    ["ega", "q", `${egaLines}last\n`, "streams-ega"],
    ["text", null, "printf 1\ncout 2\nwrite 3\nno newline\n", "streams-text"],
  ];
  for (const [run, key, output, name] of runs) {
    test(`${run}: the text is drawn as natively and still reaches the page's output`, async () => {
      const { page, problems } = await openProgram(session, "streams_probe",
                                                   `run=${run}&snapshot=1`);
      if (key !== null) {
        assert.equal(await stateReached(page, "waiting", "ended", "failed"), "waiting");
        await page.focus("#screen");
        await page.keyboard.press(key);
      }
      assert.equal(await stateReached(page, "ended", "failed"), "ended");
      const end = await pageStatus(page);
      assert.equal(end.status, "0");
      assert.equal(end.output, output);
      const expected = golden(name);
      const problem = differences(await canvasPixels(page, "#frame-0001"), expected.width,
                                  expected.height, expected, `web-${name}`);
      assert.equal(problem, null);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test("console=off leaves the streams to the page's output alone", async () => {
    const { page } = await openProgram(session, "streams_probe",
                                       "run=graphics&snapshot=1&console=off");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    await page.keyboard.press("q");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal((await pageStatus(page)).output, graphicsOutput);
    // The first four text rows are empty: only the box is drawn.
    const shot = await canvasPixels(page, "#frame-0001");
    const lit = topLeft(shot, 640, 64).findIndex((v, i) => i % 4 !== 3 && v !== 0);
    assert.equal(lit, -1, `a pixel is lit at byte ${lit}`);
    await page.close();
  });
});

describe("console input", () => {
  test("a prompt without a newline waits on the canvas for keys typed there, edited", async () => {
    const { page, problems } = await openProgram(session, "streams_probe", "run=prompt&snapshot=1");
    assert.equal(await stateReached(page, "waiting", "ended", "failed"), "waiting");
    // "Name? " is on the canvas while scanf waits: the first six cells of the native picture.
    const expected = golden("streams-prompt");
    assert.deepEqual(topLeft(await canvasPixels(page, "#screen"), 48, 16),
                     topLeft(expected.data, 48, 16));
    await page.focus("#screen");
    await page.keyboard.type("Adx");
    await page.keyboard.press("Backspace");
    await page.keyboard.type("a");
    await page.keyboard.press("Enter");
    await page.keyboard.type("36");
    await page.keyboard.press("Enter");
    await outputHas(page, "Hello, Ada (36)!\n");
    await page.keyboard.press("q");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const end = await pageStatus(page);
    assert.equal(end.status, "0");
    // The page's output holds what the program wrote; the canvas shows the echo as well.
    assert.equal(end.output, "Name? Age? Hello, Ada (36)!\n");
    const problem = differences(await canvasPixels(page, "#frame-0001"), 640, 480, expected,
                                "web-streams-prompt");
    assert.equal(problem, null);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("Ctrl-Z on a line of its own is the end of input for scanf", async () => {
    const { page } = await openProgram(session, "streams_probe", "run=prompt");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    await page.keyboard.type("Bo");
    await page.keyboard.press("Enter");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyZ");
    await page.keyboard.up("Control");
    await page.keyboard.press("Enter");
    await outputHas(page, "Hello, Bo (-1)!\n");
    await page.keyboard.press("q");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal((await pageStatus(page)).status, "0");
    await page.close();
  });

  test("a key script types in place of the keyboard, and its end is the end of input", async () => {
    const { page } = await openProgram(session, "streams_probe", "run=prompt&keys=E,v,e,enter");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const end = await pageStatus(page);
    assert.equal(end.status, "0");
    assert.equal(end.output, "Name? Age? Hello, Eve (-1)!\n");
    await page.close();
  });
});
