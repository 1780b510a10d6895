// What the page's tests share: the environment ctest sets, a static server
// of the built page on 127.0.0.1, the system's Chromium with nothing that
// reaches the network, a page opened with its problems collected, and the
// transcript fixtures.
//
// Environment (set by ctest): QUENDRAVO_PAGE_DIR, the built page;
// QUENDRAVO_TRANSCRIPTS_DIR, the fixtures; QUENDRAVO_TEST_OUTPUT, where the
// screenshots and the timings go; QUENDRAVO_CHROMIUM, the browser.

import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import path from "node:path";

import { chromium } from "playwright-core";

export const pageDir = process.env.QUENDRAVO_PAGE_DIR;
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
export const transcriptsDir = process.env.QUENDRAVO_TRANSCRIPTS_DIR;
export const outputDir = process.env.QUENDRAVO_TEST_OUTPUT;
const chromiumPath = process.env.QUENDRAVO_CHROMIUM ?? "/usr/bin/chromium";

export const firstPrompt = "Inserire l'intensita' del campo magnetico (in Tesla): ";
export const copperBar = ["0.5", "10", "2", "1.7e-8", "0.01"];

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
};
// The machine may have no network: nothing in the browser may try it.
export const quietChromium = [
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-default-apps",
  "--disable-domain-reliability",
  "--disable-extensions",
  "--disable-sync",
  "--no-first-run",
  "--no-default-browser-check",
];

export function fixture(name) {
  return readFileSync(path.join(transcriptsDir, name), "utf8");
}

export function fixtureLines(name) {
  const lines = fixture(`${name}.in`).split("\n");
  if (lines.at(-1) === "") {
    lines.pop();
  }
  return lines;
}

// Serves the files under `root`, and nothing outside it, on a free port.
export function serve(root) {
  const server = createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, path.normalize(wanted === "/" ? "/index.html" : wanted));
    try {
      if (!file.startsWith(root + path.sep)) {
        throw new Error("outside the page");
      }
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": contentTypes[path.extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// The served page and the browser, started once for a file of tests.
export async function startPageServer(extraFlags = []) {
  assert.ok(pageDir && transcriptsDir && outputDir, "run through ctest, which sets the page's directories");
  mkdirSync(outputDir, { recursive: true });
  const server = await serve(path.resolve(pageDir));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: [...quietChromium, ...extraFlags] });
  return {
    origin,
    browser,
    async stop() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A page in a context of its own, its errors and any request that leaves
// the page's origin collected in `problems`.
export async function openPage(served, url = `${served.origin}/`, contextOptions = {}) {
  const context = await served.browser.newContext(contextOptions);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  // Everything the page needs is beside it.
  page.on("request", (request) => {
    const address = request.url();
    if (!address.startsWith(`${served.origin}/`) && !address.startsWith("file:") && !address.startsWith("data:")) {
      problems.push(`fetched from elsewhere: ${address}`);
    }
  });
  page.on("console", (message) => {
    if (message.type() === "error") {
      problems.push(message.text());
    }
  });
  await page.goto(url);
  await waitForOutputEnding(page, firstPrompt);
  return { page, context, problems, close: () => context.close() };
}

export function waitForOutputEnding(page, text) {
  return page.waitForFunction(
    (ending) =>
      [...document.querySelectorAll("#console .out")]
        .map((span) => span.textContent)
        .join("")
        .endsWith(ending),
    text,
  );
}

export async function typeLines(page, lines) {
  for (const line of lines) {
    await page.fill("#line", line);
    await page.press("#line", "Enter");
  }
}

export function waitForKeyWait(page) {
  return page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Premere un tasto"));
}

const jsqrSource = readFileSync(createRequire(import.meta.url).resolve("jsqr"), "utf8");

/**
 * The QR code in a PNG, read in the page by jsQR: its text and its bytes; null for none found.
 * @returns {Promise<{ text: string, bytes: number[] } | null>}
 */
export async function qrCodeIn(page, png) {
  if (!(await page.evaluate(() => "jsQR" in window))) {
    await page.addScriptTag({ content: jsqrSource });
  }
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const code = window.jsQR(data, width, height);
    return code === null ? null : { text: code.data, bytes: code.binaryData };
  }, png.toString("base64"));
}

/**
 * The accessibility audit (axe-core) of `page`, of what `selector` names or else the whole
 * document: one line for each rule broken, with where.
 * @returns {Promise<string[]>}
 */
export async function axeViolations(page, selector = null) {
  if (!(await page.evaluate(() => "axe" in window))) {
    await page.addScriptTag({ content: axeSource });
  }
  const result = await page.evaluate((within) => window.axe.run(within ?? document), selector);
  return result.violations.map(
    (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(" ")}`,
  );
}
