// The page in the system's Chromium, served from 127.0.0.1 by a static
// server of the test's own: transcripts typed line by line, the charging
// curve, the farewell's key and the restart, the single file opened from a
// folder, and the time to the first prompt.
//
// Environment (set by ctest): QUENDRAVO_PAGE_DIR, the built page;
// QUENDRAVO_TRANSCRIPTS_DIR, the fixtures; QUENDRAVO_TEST_OUTPUT, where the
// screenshot and the timings go; QUENDRAVO_CHROMIUM, the browser.

import assert from "node:assert/strict";
import { readFileSync, mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import { chromium } from "playwright-core";

const pageDir = process.env.QUENDRAVO_PAGE_DIR;
const transcriptsDir = process.env.QUENDRAVO_TRANSCRIPTS_DIR;
const outputDir = process.env.QUENDRAVO_TEST_OUTPUT;
const chromiumPath = process.env.QUENDRAVO_CHROMIUM ?? "/usr/bin/chromium";

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
};
// The machine may have no network: nothing in the browser may try it.
const quietChromium = [
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-default-apps",
  "--disable-domain-reliability",
  "--disable-extensions",
  "--disable-sync",
  "--no-first-run",
  "--no-default-browser-check",
];
// So that a test can tell whether a replaced run has been let go.
const testingFlags = ["--js-flags=--expose-gc"];
const firstPrompt = "Inserire l'intensita' del campo magnetico (in Tesla): ";
const copperBar = ["0.5", "10", "2", "1.7e-8", "0.01"];
const loadsTimed = 10;

function fixture(name) {
  return readFileSync(path.join(transcriptsDir, name), "utf8");
}

function fixtureLines(name) {
  const lines = fixture(`${name}.in`).split("\n");
  if (lines.at(-1) === "") {
    lines.pop();
  }
  return lines;
}

function serve(root) {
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

let server;
let browser;
let origin;

before(async () => {
  assert.ok(pageDir && transcriptsDir && outputDir, "run through ctest, which sets the page's directories");
  mkdirSync(outputDir, { recursive: true });
  server = await serve(path.resolve(pageDir));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: chromiumPath, args: [...quietChromium, ...testingFlags] });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

async function openPage(url = `${origin}/`) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  // Everything the page needs is beside it.
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(`${origin}/`) && !url.startsWith("file:") && !url.startsWith("data:")) {
      problems.push(`fetched from elsewhere: ${url}`);
    }
  });
  page.on("console", (message) => {
    if (message.type() === "error") {
      problems.push(message.text());
    }
  });
  await page.goto(url);
  await waitForOutputEnding(page, firstPrompt);
  return { page, problems, close: () => context.close() };
}

function paneText(page, kind) {
  return page.$$eval(`#console .${kind}`, (spans) => spans.map((span) => span.textContent).join(""));
}

function waitForOutputEnding(page, text) {
  return page.waitForFunction(
    (ending) =>
      [...document.querySelectorAll("#console .out")]
        .map((span) => span.textContent)
        .join("")
        .endsWith(ending),
    text,
  );
}

async function typeLines(page, lines) {
  for (const line of lines) {
    await page.fill("#line", line);
    await page.press("#line", "Enter");
  }
}

function waitForKeyWait(page) {
  return page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Premere un tasto"));
}

describe("the dialogue in the page", () => {
  // Every fixture whose input reaches the farewell without the end of input,
  // which a page never has.
  const fixtures = ["answer_si", "copper_bar", "decimal_comma", "not_numbers", "one_line", "overflow", "queries",
    "unit_bar", "zero_field", "zero_radius"];
  for (const name of fixtures) {
    test(`${name}: the output stream is the transcript, byte for byte`, async () => {
      const { page, problems, close } = await openPage();
      const lines = fixtureLines(name);
      await typeLines(page, lines);
      await waitForKeyWait(page);
      assert.equal(await paneText(page, "out"), fixture(`${name}.out`));
      // Typed ahead, every line is echoed at once and in order.
      assert.equal(await paneText(page, "echo"), lines.map((line) => `${line}\n`).join(""));
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test("what the program writes on standard error is in the pane, set apart", async () => {
    const { page, close } = await openPage();
    // A rejected number is explained on standard error before the prompt
    // comes again.
    await typeLines(page, ["1,7e-8"]);
    await waitForOutputEnding(page, `${firstPrompt}\n${firstPrompt}`);
    const explanation = await paneText(page, "err");
    assert.match(explanation, /quendravo: .*1,7e-8.*\n$/);
    assert.ok(!(await paneText(page, "out")).includes("quendravo:"));
    await close();
  });
});

describe("the charging curve", () => {
  test("the copper bar draws the curve, with a plain and a clamped instant marked", async () => {
    const { page, problems, close } = await openPage();
    await typeLines(page, [...copperBar, "s", "3e-19", "s", "1", "n"]);
    await waitForKeyWait(page);
    const output = await paneText(page, "out");
    const readings = [...output.matchAll(/Dopo (\S+) sec\. la ddp vale (\S+) V/g)].map((m) => `${m[1]} s: ${m[2]} V`);
    assert.deepEqual(readings, ["3e-19 s: 8.6373 V", "1 s: 10 V"]);

    const points = await page.$eval("#plot polyline.curve-line", (line) => line.getAttribute("points").split(" "));
    assert.equal(points.length, 201);
    assert.equal(await page.locator("#plot circle.reading").count(), 2);
    assert.equal(await page.locator("#plot circle.reading.clamped").count(), 1);
    const listed = await page.$$eval("#plot ol.readings li", (items) => items.map((item) => item.textContent));
    assert.deepEqual(listed, [readings[0], `${readings[1]} (femmax raggiunta)`]);
    // The axes carry the report's own numbers: femmax and the time to ddpmax.
    const labels = await page.$$eval("#plot svg text", (texts) => texts.map((text) => text.textContent));
    for (const label of ["10", "6.92383e-19", "0", "femmax", "t ddpmax", "t (s)", "ddp (V)"]) {
      assert.ok(labels.includes(label), `the plot shows ${label}`);
    }
    // The curve rises from the origin towards the femmax line.
    const heights = points.map((point) => Number(point.split(",")[1]));
    assert.ok(heights.every((height, i) => i === 0 || height <= heights[i - 1]));

    await page.setViewportSize({ width: 1200, height: 760 });
    await page.screenshot({ path: path.join(outputDir, "copper_bar.png"), fullPage: true });
    assert.deepEqual(problems, []);
    await close();
  });

  test("a bar with no charging curve says so in one line", async () => {
    for (const name of ["zero_field", "zero_radius", "overflow"]) {
      const { page, close } = await openPage();
      await typeLines(page, fixtureLines(name));
      await waitForKeyWait(page);
      assert.equal(await page.locator("#plot svg").count(), 0, name);
      assert.match(await page.textContent("#plot"), /^Nessuna curva da disegnare/, name);
      await close();
    }
  });
});

describe("the page on a phone", () => {
  test("nothing is wider than the screen, the pane scrolls and the plot is below it", async () => {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    page.setDefaultTimeout(10000);
    await page.goto(`${origin}/`);
    await waitForOutputEnding(page, firstPrompt);
    await typeLines(page, [...copperBar, "s", "3e-19", "n"]);
    await waitForKeyWait(page);
    const layout = await page.evaluate(() => {
      const pane = document.getElementById("console");
      return {
        pageWidth: document.documentElement.scrollWidth,
        paneScrolls: pane.scrollHeight > pane.clientHeight && getComputedStyle(pane).overflowY === "auto",
        paneBottom: pane.getBoundingClientRect().bottom,
        plotTop: document.getElementById("plot").getBoundingClientRect().top,
        plotWidth: document.querySelector("#plot svg").getBoundingClientRect().width,
        inputLabel: document.querySelector("label[for=line]").textContent,
      };
    });
    assert.ok(layout.pageWidth <= 360, `the page is ${layout.pageWidth} px wide`);
    assert.ok(layout.paneScrolls);
    assert.ok(layout.plotTop > layout.paneBottom);
    assert.ok(layout.plotWidth > 300 && layout.plotWidth <= 360);
    assert.equal(layout.inputLabel, "Risposta");
    await page.screenshot({ path: path.join(outputDir, "phone.png"), fullPage: true });
    await context.close();
  });
});

describe("the end of a run and the restart", () => {
  test("at the farewell a modifier alone does not end the run, a key does; restart gives a fresh banner", async () => {
    const { page, close } = await openPage();
    await typeLines(page, fixtureLines("unit_bar"));
    await waitForKeyWait(page);
    await page.keyboard.press("Shift");
    assert.match(await page.textContent("#status"), /^Premere un tasto/);
    await page.keyboard.press("x");
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Sessione terminata"));
    assert.equal(await page.inputValue("#line"), "", "the key is not typed anywhere");
    assert.ok(await page.isDisabled("#line"));
    assert.equal(await page.evaluate(() => document.activeElement.id), "restart");

    await page.keyboard.press("Enter");
    await waitForOutputEnding(page, firstPrompt);
    const banner = fixture("copper_bar.out");
    assert.equal(await paneText(page, "out"), banner.slice(0, banner.indexOf(firstPrompt) + firstPrompt.length));
    await close();
  });

  test("a restart in the middle of a run starts afresh, and the old run writes nothing more", async () => {
    const { page, close } = await openPage();
    await typeLines(page, copperBar.slice(0, 2));
    await waitForOutputEnding(page, "Quanti metri e' lunga la sbarra? ");
    await page.click("#restart");
    await waitForOutputEnding(page, firstPrompt);
    assert.equal(await paneText(page, "echo"), "");
    await typeLines(page, fixtureLines("copper_bar"));
    await waitForKeyWait(page);
    assert.equal(await paneText(page, "out"), fixture("copper_bar.out"));
    await close();
  });
});

describe("the page left open", () => {
  test("a restart lets the replaced run go: its instance is collected", async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    page.setDefaultTimeout(10000);
    // Keeps a weak reference to every instance the page makes.
    await page.addInitScript(() => {
      window.instances = [];
      let factory;
      Object.defineProperty(window, "createQuendravo", {
        configurable: true,
        set(made) {
          factory = made;
        },
        get() {
          return (options) =>
            factory(options).then((instance) => {
              window.instances.push(new WeakRef(instance));
              return instance;
            });
        },
      });
    });
    await page.goto(`${origin}/`);
    await waitForOutputEnding(page, firstPrompt);
    const restarts = 20;
    for (let i = 0; i < restarts; ++i) {
      // Each run is left waiting for a line, as a class leaves it.
      await typeLines(page, ["1"]);
      await waitForOutputEnding(page, "(in m/s): ");
      await page.click("#restart");
      await waitForOutputEnding(page, firstPrompt);
    }
    let alive = Infinity;
    for (let round = 0; round < 10 && alive > 1; ++round) {
      await page.evaluate(() => window.gc());
      await page.waitForTimeout(100);
      alive = await page.evaluate(() => window.instances.filter((instance) => instance.deref() !== undefined).length);
    }
    assert.equal(await page.evaluate(() => window.instances.length), restarts + 1);
    assert.equal(alive, 1, "only the current run is left");
    await context.close();
  });
});

describe("the page opened from a folder", () => {
  for (const file of ["quendravo.html", "index.html"]) {
    test(`${file} from file:// runs the dialogue`, async () => {
      const { page, problems, close } = await openPage(pathToFileURL(path.join(path.resolve(pageDir), file)).href);
      assert.match(page.url(), /\/quendravo\.html$/);
      await typeLines(page, fixtureLines("copper_bar"));
      await waitForKeyWait(page);
      assert.equal(await paneText(page, "out"), fixture("copper_bar.out"));
      assert.deepEqual(problems, []);
      await close();
    });
  }
});

describe("size and speed", () => {
  test(`the first prompt after loading, median of ${loadsTimed} loads`, async () => {
    const timings = [];
    for (let i = 0; i < loadsTimed; ++i) {
      const context = await browser.newContext();
      const page = await context.newPage();
      // Noted by the page itself, on the mutation that shows the prompt,
      // in milliseconds since the navigation started.
      await page.addInitScript((prompt) => {
        new MutationObserver((_, observer) => {
          const pane = document.getElementById("console");
          if (pane !== null && pane.textContent.endsWith(prompt)) {
            window.firstPromptAt = performance.now();
            observer.disconnect();
          }
        }).observe(document, { childList: true, subtree: true, characterData: true });
      }, firstPrompt);
      await page.goto(`${origin}/`);
      await page.waitForFunction(() => window.firstPromptAt !== undefined);
      timings.push(await page.evaluate(() => window.firstPromptAt));
      await context.close();
    }
    timings.sort((a, b) => a - b);
    const median = (timings[loadsTimed / 2 - 1] + timings[loadsTimed / 2]) / 2;
    const gzipped = (file) => gzipSync(readFileSync(path.join(pageDir, file)), { level: 9 }).length;
    const report = {
      firstPromptMillis: { median: Number(median.toFixed(1)), min: timings[0], max: timings.at(-1) },
      gzipBytes: { script: gzipped("quendravo-web.js"), wasm: gzipped("quendravo-web.wasm"), page: gzipped("page.js") },
    };
    writeFileSync(path.join(outputDir, "measures.json"), `${JSON.stringify(report, null, 2)}\n`);
    console.log(JSON.stringify(report));
    // A sanity bound only; the figure itself goes to the README.
    assert.ok(median < 3000, `first prompt after ${median} ms`);
  });
});
