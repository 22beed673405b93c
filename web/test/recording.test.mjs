// ?record=1 in headless Chromium: the run as an animated GIF offered under the picture at its
// end, decoded here frame by frame with the pages' own library (omggif): each snapshot's moment
// is a picture of the animation, the last is the last snapshot, and palramp's colours are in it.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import omggif from "omggif";
import { differences, golden } from "./images.mjs";
import { canvasPixels, openProgram, startBrowser, stateReached } from "./support.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// The bytes of the recording the page offers, and the name it offers them under.
async function recording(page) {
  await page.waitForSelector("#recording-file");
  const { name, text } = await page.$eval("#recording-file", async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return { name: link.download, text: btoa(text) };
  });
  return { name, bytes: Buffer.from(text, "base64") };
}

// Every picture of the animation as shown, each frame drawn over the ones before (the
// recording leaves each in place), as RGBA Buffers, with the reader for the file's own facts.
function pictures(bytes) {
  const reader = new omggif.GifReader(new Uint8Array(bytes));
  const shown = Buffer.alloc(reader.width * reader.height * 4);
  const all = [];
  for (let i = 0; i < reader.numFrames(); ++i) {
    const info = reader.frameInfo(i);
    assert.equal(info.disposal, 1, `frame ${i} is left in place`);
    assert.ok(info.x + info.width <= reader.width && info.y + info.height <= reader.height);
    reader.decodeAndBlitFrameRGBA(i, shown);
    all.push(Buffer.from(shown));
  }
  return { reader, all };
}

// The index of the first picture equal to `expected` (RGBA of the same size), or -1.
function indexOf(all, expected) {
  return all.findIndex((picture) => picture.equals(expected));
}

describe("recording", () => {
  test("clipdemo's cycle is in the file, every snapshot's moment a picture of it", async () => {
    const { page, problems } = await openProgram(session, "clipdemo",
                                                 "speed=max&keys=1&snapshot=1&record=1");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const { name, bytes } = await recording(page);
    assert.equal(name, "clipdemo.gif");
    const { reader, all } = pictures(bytes);
    assert.equal(reader.width, 640);
    assert.equal(reader.height, 480);
    assert.equal(reader.loopCount(), 0, "played in a loop");
    // Only what changed is stored: some frame is smaller than the screen. (How many frames
    // there are depends on how fast the page ran the cycle: pictures shown too briefly give way.)
    const sizes = all.map((_, i) => reader.frameInfo(i).width * reader.frameInfo(i).height);
    assert.ok(Math.min(...sizes) < 640 * 480);
    const outline = await canvasPixels(page, "#frame-0001");
    const cleared = await canvasPixels(page, "#frame-0002");
    const atOutline = indexOf(all, outline);
    assert.notEqual(atOutline, -1, "the outline snapshot is not a picture of the animation");
    assert.equal(differences(all.at(-1), 640, 480, { width: 640, height: 480, data: cleared },
                             "web-recording-last"), null);
    assert.equal(differences(outline, 640, 480, golden("clipdemo-cycle"), "web-recording-outline"),
                 null);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("palramp's ramp comes with the frames that show it", async () => {
    const { page, problems } = await openProgram(session, "palramp", "keys=x&record=1");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const { all } = pictures((await recording(page)).bytes);
    assert.equal(differences(all.at(-1), 640, 480, golden("palramp"), "web-recording-palramp"),
                 null);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("a program that fails a check still offers what it recorded", async () => {
    const { page } = await openProgram(session, "webprobe", "record=1");
    await stateReached(page, "waiting");
    await page.focus("#screen");
    await page.keyboard.press("a");
    assert.equal(await stateReached(page, "ended", "failed"), "failed");
    const { all } = pictures((await recording(page)).bytes);
    // The diagonal webprobe draws in white, from corner to corner.
    const last = all.at(-1);
    for (const [x, y] of [[0, 0], [639, 479]]) {
      const i = (y * 640 + x) * 4;
      assert.deepEqual([...last.subarray(i, i + 3)], [255, 255, 255], `(${x}, ${y})`);
    }
    await page.close();
  });

  test("without record, nothing is offered", async () => {
    const { page } = await openProgram(session, "palramp", "keys=x");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal(await page.$eval("#recording", (part) => part.hidden), true);
    await page.close();
  });
});
