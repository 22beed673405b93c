// What the browser tests share: the local server over the build, headless Chromium from the
// machine (never downloaded), and a page per program with its settings in the query.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, "../..");
export const siteDir = resolve(process.env.WIREKIT_WEB_BUILD ?? join(sourceDir, "build/web"));
// Generous bounds for a loaded two-core machine; every wait below ends on an event.
export const timeout = 60_000;

function chromiumPath() {
  if (process.env.WIREKIT_CHROMIUM) return process.env.WIREKIT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not on PATH; try the next name
    }
  }
  throw new Error("no Chromium on PATH; set WIREKIT_CHROMIUM to its path");
}

// The server (of `folder`) and the browser, for one test file; close() stops both and removes
// the browser's profile.
export async function startBrowser(folder = siteDir) {
  const { server, url } = await serve(folder);
  const profile = mkdtempSync(join(tmpdir(), "wirekit-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromiumPath(), headless: true, args, protocolTimeout: timeout,
    });
  } catch (error) {
    server.close();
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens a program's page with `query` ("speed=max&keys=1") and collects the page's errors.
export async function openProgram(session, program, query = "") {
  const page = await session.browser.newPage();
  page.setDefaultTimeout(timeout);
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(`${session.url}${program}.html${query ? "?" + query : ""}`);
  return { page, problems };
}

// Resolves once the page's state is one of `states` ("waiting", "ended", ...); returns it.
export async function stateReached(page, ...states) {
  await page.waitForFunction(
    (wanted) => wanted.includes(document.body.dataset.state), { timeout }, states);
  return page.evaluate(() => document.body.dataset.state);
}

// What the page says of its program: its state, exit status, status line and output.
export async function pageStatus(page) {
  return page.evaluate(() => ({
    state: document.body.dataset.state,
    status: document.body.dataset.status,
    line: document.getElementById("status").textContent,
    output: document.getElementById("output").textContent,
  }));
}

// The RGBA pixels of a canvas on the page, as a Buffer of width * height * 4 bytes.
export async function canvasPixels(page, selector) {
  const bytes = await page.$eval(selector, (canvas) => {
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(bytes, "base64");
}
