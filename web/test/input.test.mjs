// Keys and the pointer in headless Chromium: the console codes a program gets for the keys
// pressed on its canvas, the page's report of a failed check, and the mouse cursor following
// the pointer over the scaled picture.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { canvasPixels, openProgram, startBrowser, stateReached } from "./support.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// The codes webprobe has printed so far, once it has printed `count` of them.
async function codes(page, count) {
  await page.waitForFunction(
    (n) => (document.getElementById("output").textContent.match(/^key /gm) ?? []).length >= n,
    {}, count);
  const text = await page.$eval("#output", (o) => o.textContent);
  return [...text.matchAll(/^key (\d+)$/gm)].map((m) => Number(m[1]));
}

describe("keys", () => {
  test("reach the program as the window's console codes", async () => {
    const { page, problems } = await openProgram(session, "webprobe");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    const presses = [
      ["q", [113]], ["Q", [81]], ["Space", [32]], ["Enter", [13]], ["Backspace", [8]],
      ["Tab", [9]], ["ArrowUp", [0, 72]], ["ArrowLeft", [0, 75]], ["Home", [0, 71]],
      ["Delete", [0, 83]], ["F1", [0, 59]], ["Shift", []],
    ];
    const expected = [];
    for (const [key, got] of presses) {
      await page.keyboard.press(key);
      expected.push(...got);
    }
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
    expected.push(3);
    assert.deepEqual(await codes(page, expected.length), expected);
    await page.keyboard.press("Escape");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal(await page.evaluate(() => document.body.dataset.status), "0");
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("a keyboard handler sees each key go down and come up", async () => {
    const { page } = await openProgram(session, "webprobe");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    // b down and up; Shift held over q; then s prints what the handler saw.
    await page.keyboard.press("KeyB");
    await page.keyboard.down("ShiftLeft");
    await page.keyboard.press("KeyQ");
    await page.keyboard.up("ShiftLeft");
    await codes(page, 2);
    await page.keyboard.press("KeyS");
    await page.waitForFunction(() => /^scans /m.test(document.getElementById("output").textContent));
    const text = await page.$eval("#output", (o) => o.textContent);
    const seen = text.match(/^scans (.*)$/m)[1].split(" ").map(Number);
    // b 0x30 and 0xB0, Shift 0x2A, q 0x10 and 0x90, Shift up 0xAA, s 0x1F (its release may
    // come after the line was printed).
    assert.deepEqual(seen.slice(0, 7), [0x30, 0xB0, 0x2A, 0x10, 0x90, 0xAA, 0x1F]);
    await page.keyboard.press("Escape");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    await page.close();
  });

  test("the reader's listing writes numbers as natively, without the native to_chars", async () => {
    const { page } = await openProgram(session, "webprobe");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    await page.keyboard.press("l");
    await codes(page, 1);
    await page.keyboard.press("Escape");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const lines = (await page.$eval("#output", (o) => o.textContent)).split("\n");
    // "%6.2f" of each float, each followed by two spaces; toFixed rounds the float's exact value.
    const row = (values) => values.map((v) => Math.fround(v).toFixed(2).padStart(6) + "  ").join("");
    for (const values of [[2.675, -0.005, 1234.5678, -99.999], [0.015, 1e7, 3.14159, 0.5]]) {
      assert.ok(lines.includes(row(values)), `no line '${row(values)}' in ${JSON.stringify(lines)}`);
    }
    assert.ok(lines.includes(" x offset : 0"));
    await page.close();
  });

  test("a failed check is reported on the page with status 3", async () => {
    const { page } = await openProgram(session, "webprobe");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    await page.keyboard.press("a");
    assert.equal(await stateReached(page, "ended", "failed"), "failed");
    const end = await page.evaluate(() => ({
      status: document.body.dataset.status,
      line: document.getElementById("status").textContent,
    }));
    assert.equal(end.status, "3");
    assert.match(end.line, /webprobe failed an assertion \(exit status 3\): Assertion failed: key != 'a', file probe\.cpp, line \d+/);
    await page.close();
  });
});

// The RGBA bytes of a w x h block at (x, y) of a 640-wide picture, as a plain array.
function region(picture, x, y, w, h) {
  const bytes = [];
  for (let row = y; row < y + h; ++row) {
    bytes.push(...picture.subarray((row * 640 + x) * 4, (row * 640 + x + w) * 4));
  }
  return bytes;
}

describe("pointer", () => {
  test("the driver's cursor follows it over the scaled picture", async () => {
    // The program polls kbhit between rests, so it never blocks in getch: start it at full
    // speed and take the picture once the cursor stands at the centre where it was put.
    const { page, problems } = await openProgram(session, "crosshair", "speed=max");
    await stateReached(page, "running");
    await page.waitForFunction(() => {
      const d = document.getElementById("screen").getContext("2d")
        .getImageData(312, 232, 16, 16).data;
      for (let i = 0; i < d.length; i += 4) {
        if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) return true;
      }
      return false;
    });
    const before = await canvasPixels(page, "#screen");
    const box = await page.$eval("#screen", (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    assert.notEqual(Math.round(box.width), 640, "the picture should be scaled for this test");
    // To the middle of screen pixel (100, 380), far from where the program put the cursor.
    const scale = box.width / 640;
    await page.mouse.move(box.left + 100.5 * scale, box.top + 380.5 * scale);
    await page.waitForFunction(
      (earlier) => document.getElementById("screen").getContext("2d")
        .getImageData(60, 340, 80, 80).data.some((v, i) => v !== earlier[i]),
      {}, region(before, 60, 340, 80, 80));
    const after = await canvasPixels(page, "#screen");
    // What changed near the pointer lies in the 16 x 16 cursor placed by its hot spot (8, 8).
    let near = 0;
    for (let y = 340; y < 420; ++y) {
      for (let x = 60; x < 140; ++x) {
        const i = (y * 640 + x) * 4;
        if (after.subarray(i, i + 3).equals(before.subarray(i, i + 3))) continue;
        ++near;
        assert.ok(x >= 92 && x < 108 && y >= 372 && y < 388, `pixel (${x}, ${y}) changed`);
      }
    }
    assert.ok(near > 0);
    assert.equal(await page.$eval("#screen", (c) => c.style.cursor), "none");
    await page.focus("#screen");
    await page.keyboard.press("Escape");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal(await page.evaluate(() => document.body.dataset.status), "0");
    assert.deepEqual(problems, []);
    await page.close();
  });
});
