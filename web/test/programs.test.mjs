// The programs in headless Chromium: their pictures against the native ones, the keys that end
// them, the page's account of waiting and ending, and a page that stays responsive meanwhile.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { decode, differences, golden, madeHere, nativeAvailable, nativeSnapshot } from "./images.mjs";
import { canvasPixels, openProgram, pageStatus, startBrowser, stateReached } from "./support.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// Resolves after the page has run one more task of its event loop: whatever a key event set
// going in the program (all of it promise callbacks) has finished by then.
function oneTask(page) {
  return page.evaluate(() => new Promise((done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done();
    channel.port2.postMessage(0);
  }));
}

describe("golden pictures", () => {
  for (const [name, made] of Object.entries(madeHere)) {
    test(`${name} is the native program's snapshot`, (t) => {
      if (!nativeAvailable(made.program)) {
        // CI always has the native build; a developer may run these tests without one.
        assert.ok(!process.env.CI, "no native release build to compare with");
        t.skip("no native release build to compare with");
        return;
      }
      const native = decode(nativeSnapshot(made.program, made.keys));
      const problem = differences(native.data, native.width, native.height, golden(name),
                                  `native-${name}`);
      assert.equal(problem, null);
    });
  }
});

describe("palramp", () => {
  test("shows the native bars while it waits, says so, and a key ends it with status 0", async () => {
    const { page, problems } = await openProgram(session, "palramp");
    assert.equal(await stateReached(page, "waiting", "ended", "failed"), "waiting");
    assert.match((await pageStatus(page)).line, /palramp is waiting for a key/);
    const problem = differences(await canvasPixels(page, "#screen"), 640, 480,
                                golden("palramp"), "web-palramp");
    assert.equal(problem, null);
    await page.focus("#screen");
    await page.keyboard.press("x");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const end = await pageStatus(page);
    assert.equal(end.status, "0");
    assert.match(end.line, /palramp ended with exit status 0/);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("keys pressed while the picture has no focus do not reach it", async () => {
    const { page } = await openProgram(session, "palramp");
    await stateReached(page, "waiting");
    await page.evaluate(() => document.getElementById("screen").blur());
    assert.match(await page.$eval("#focus", (p) => p.textContent), /Click the picture/);
    await page.keyboard.press("x");
    await oneTask(page);
    assert.equal((await pageStatus(page)).state, "waiting");
    await page.focus("#screen");
    assert.match(await page.$eval("#focus", (p) => p.textContent), /keys go to the program/);
    await page.keyboard.press("Enter");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    await page.close();
  });
});

describe("clipdemo", () => {
  test("one cycle at full speed leaves the native outline, then the cleared screen", async () => {
    const { page, problems } = await openProgram(session, "clipdemo", "speed=max&keys=1&snapshot=1");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal((await pageStatus(page)).status, "0");
    const outline = differences(await canvasPixels(page, "#frame-0001"), 640, 480,
                                golden("clipdemo-cycle"), "web-clipdemo-cycle");
    assert.equal(outline, null);
    // The screen at closegraph: the second snapshot, and what the canvas shows at the end.
    for (const selector of ["#frame-0002", "#screen"]) {
      const pixels = await canvasPixels(page, selector);
      const lit = pixels.findIndex((v, i) => i % 4 !== 3 && v !== 0);
      assert.equal(lit, -1, `${selector} is not black at byte ${lit}`);
    }
    assert.equal(await page.$$eval("#snapshots canvas", (c) => c.length), 2);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("runs paced while the page's timers keep ticking, and a key ends it with status 0", async () => {
    const { page, problems } = await openProgram(session, "clipdemo");
    await page.waitForFunction(() => "firstFrame" in document.body.dataset);
    await page.evaluate(() => {
      const screen = document.getElementById("screen");
      window.pictureOf = () => screen.getContext("2d").getImageData(0, 0, 640, 480).data;
    });
    // Twenty ticks of a 20 ms timer while the program draws: the page is not frozen.
    const ticks = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const timer = setInterval(() => {
        times.push(performance.now());
        if (times.length === 20) {
          clearInterval(timer);
          done({ state: document.body.dataset.state, times });
        }
      }, 20);
    }));
    assert.equal(ticks.state, "running");
    const gaps = ticks.times.slice(1).map((t, i) => t - ticks.times[i]);
    assert.ok(Math.max(...gaps) < 1000, `a gap of ${Math.max(...gaps)} ms between ticks`);
    // Drawing goes on: the picture changes from one frame to a later one.
    await page.evaluate(() => { window.earlier = pictureOf(); });
    await page.waitForFunction(() => pictureOf().some((v, i) => v !== window.earlier[i]),
                               { polling: 50 });
    await page.focus("#screen");
    await page.keyboard.press("q");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal((await pageStatus(page)).status, "0");
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("an unknown surface is a graphics error on the page, with status 1", async () => {
    const { page } = await openProgram(session, "clipdemo", "surface=printer");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const end = await pageStatus(page);
    assert.equal(end.status, "1");
    assert.match(end.output, /^Graphics error: Unknown surface in WIREKIT_SURFACE/);
    assert.match(end.output, /Press any key to halt:/);
    await page.close();
  });

  test("a surface the page has not is a graphics error whose advice is the page's address", async () => {
    const { page } = await openProgram(session, "clipdemo", "surface=Terminal");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    const end = await pageStatus(page);
    assert.equal(end.status, "1");
    assert.match(end.output, new RegExp("^Graphics error: The terminal surface cannot open here: " +
      "the browser build has no terminal; leave surface out of the page's address to use the " +
      "page, or give surface=headless to run without showing the picture"));
    assert.doesNotMatch(end.output, /WIREKIT_SURFACE/);
    await page.close();
  });
});

describe("tour", () => {
  test("a C program of the era draws the native tour, waits, and a key ends it", async () => {
    const { page, problems } = await openProgram(session, "tour", "speed=max");
    assert.equal(await stateReached(page, "waiting", "ended", "failed"), "waiting");
    const problem = differences(await canvasPixels(page, "#screen"), 640, 480, golden("tour"),
                                "web-tour");
    assert.equal(problem, null);
    await page.focus("#screen");
    await page.keyboard.press(" ");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal((await pageStatus(page)).status, "0");
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe("text mode", () => {
  test("a text-mode program's screen is the native one, 640 x 400 on the canvas", async () => {
    const { page, problems } = await openProgram(session, "webtext");
    assert.equal(await stateReached(page, "waiting", "ended", "failed"), "waiting");
    const size = await page.$eval("#screen", (c) => [c.width, c.height]);
    assert.deepEqual(size, [640, 400]);
    const problem = differences(await canvasPixels(page, "#screen"), 640, 400,
                                golden("console-edges"), "web-console-edges");
    assert.equal(problem, null);
    await page.focus("#screen");
    await page.keyboard.press("x");
    assert.equal(await stateReached(page, "ended", "failed"), "ended");
    assert.equal((await pageStatus(page)).status, "0");
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe("settings from the query", () => {
  // The browser build reads speeds without the native from_chars: the same texts must pass.
  const speeds = [
    ["max", true], ["50000", true], ["2.5e5", true], [".5e6", true],
    ["0", false], ["-3", false], ["fast", false], ["12px", false], ["nan", false],
    ["inf", false], ["0x10", false], ["+5", false], [" 5", false], ["\t5", false], ["1e", false],
    ["-0x1p4", false], ["infinity", false],
  ];
  test("speed texts are taken or refused as natively", async () => {
    for (const [speed, good] of speeds) {
      const { page } = await openProgram(
        session, "palramp", `speed=${encodeURIComponent(speed)}&keys=x`);
      assert.equal(await stateReached(page, "ended", "failed"), "ended", speed);
      const warned = (await pageStatus(page)).output.includes("is not a speed");
      assert.equal(warned, !good, `speed '${speed}'`);
      await page.close();
    }
  });
});
