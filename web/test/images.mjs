// Golden pictures for the browser tests: the committed PNGs under tests/golden/, made by the
// native programs' snapshots (WIREKIT_REGENERATE_GOLDEN=1 makes them again), and a comparison
// that names the first differing pixel and saves both pictures.
import { execFileSync } from "node:child_process";
import {
  existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { PNG } from "pngjs";
import { sourceDir } from "./support.mjs";

export const goldenDir = join(sourceDir, "tests/golden");
export const nativeDir = resolve(process.env.WIREKIT_NATIVE_BUILD ?? join(sourceDir, "build/release"));
const outputDir = resolve(process.env.TEST_OUTPUT_DIR ?? join(sourceDir, "build/web-test-output"));

// Where each native program lies in its build folder.
const nativePrograms = {
  clipdemo: "demo/clipdemo", palramp: "palramp/palramp", wkview: "viewer/wkview",
};

export function nativeAvailable(program) {
  return existsSync(join(nativeDir, nativePrograms[program]));
}

// The goldens these tests make: a native run's first snapshot with a key script. The others
// (tour.png) belong to the native suite, which makes them again itself.
export const madeHere = {
  palramp: { program: "palramp", keys: "x" },
  "clipdemo-cycle": { program: "clipdemo", keys: "1" },
};

// Every snapshot, in order, of the native program run headless with arguments `args`, the key
// script `keys` and the settings in `more` ({ WIREKIT_MOUSE: "" }).
export function nativeSnapshots(program, args, keys, more = {}) {
  const folder = mkdtempSync(join(tmpdir(), "wirekit-native-"));
  try {
    execFileSync(join(nativeDir, nativePrograms[program]), args, {
      env: {
        ...process.env, WIREKIT_SURFACE: "headless", WIREKIT_KEYS: keys, WIREKIT_SNAPSHOT: folder,
        ...more,
      },
      stdio: ["ignore", "ignore", "inherit"],
      timeout: 60_000,
    });
    return readdirSync(folder).filter((f) => /^frame-\d+\.png$/.test(f)).sort()
      .map((f) => readFileSync(join(folder, f)));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The first snapshot of the native program run headless with the key script `keys`.
export function nativeSnapshot(program, keys) {
  return nativeSnapshots(program, [], keys)[0];
}

// The golden picture `name`, written anew from the native program first when asked to.
export function golden(name) {
  const path = join(goldenDir, `${name}.png`);
  const made = madeHere[name];
  if (made && process.env.WIREKIT_REGENERATE_GOLDEN === "1") {
    mkdirSync(goldenDir, { recursive: true });
    writeFileSync(path, nativeSnapshot(made.program, made.keys));
  }
  return PNG.sync.read(readFileSync(path));
}

export function decode(pngBytes) {
  return PNG.sync.read(pngBytes);
}

function save(path, width, height, rgba) {
  const png = new PNG({ width, height });
  rgba.copy(png.data);
  writeFileSync(path, PNG.sync.write(png));
}

// null when `actual` (RGBA bytes of width x height) shows the same colours as `expected`
// (a decoded PNG); otherwise a message naming the first differing pixel, with both pictures
// saved as <name>-actual.png and <name>-expected.png.
export function differences(actual, width, height, expected, name) {
  if (expected.width !== width || expected.height !== height) {
    return `${name}: ${width}x${height} where ${expected.width}x${expected.height} was expected`;
  }
  for (let i = 0; i < width * height * 4; i += 4) {
    if (actual[i] === expected.data[i] && actual[i + 1] === expected.data[i + 1] &&
        actual[i + 2] === expected.data[i + 2] && actual[i + 3] === expected.data[i + 3]) continue;
    const pixel = i / 4;
    mkdirSync(outputDir, { recursive: true });
    save(join(outputDir, `${name}-actual.png`), width, height, actual);
    save(join(outputDir, `${name}-expected.png`), width, height, expected.data);
    const rgba = (d) => `(${d[i]}, ${d[i + 1]}, ${d[i + 2]}, ${d[i + 3]})`;
    return `${name}: first difference at (${pixel % width}, ${Math.floor(pixel / width)}): ` +
      `${rgba(actual)} where ${rgba(expected.data)} was expected; pictures in ${outputDir}`;
  }
  return null;
}
