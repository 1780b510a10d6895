// The dialogue in the system's Chromium: transcripts typed line by line,
// the charging curve, the farewell's key and the restart, the single file
// opened from a folder, and the time to the first prompt.

import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import {
  copperBar,
  firstPrompt,
  fixture,
  fixtureLines,
  openPage as openServedPage,
  outputDir,
  pageDir,
  startPageServer,
  typeLines,
  waitForKeyWait,
  waitForOutputEnding,
} from "./page_support.mjs";

const loadsTimed = 10;
// So that a test can tell whether a replaced run has been let go.
const testingFlags = ["--js-flags=--expose-gc"];

let served;
let browser;
let origin;

before(async () => {
  served = await startPageServer(testingFlags);
  ({ browser, origin } = served);
});

after(async () => {
  await served?.stop();
});

function openPage(url) {
  return openServedPage(served, url);
}

function paneText(page, kind) {
  return page.$$eval(`#console > .${kind}`, (spans) => spans.map((span) => span.textContent).join(""));
}

describe("the dialogue in the page", () => {
  // Every fixture whose input reaches the farewell without the end of input,
  // which a page never has.
  const fixtures = [
    "answer_si",
    "copper_bar",
    "decimal_comma",
    "not_numbers",
    "one_line",
    "overflow",
    "queries",
    "unit_bar",
    "zero_field",
    "zero_radius",
  ];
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
    // What is written stays written: later writes add text, they do not
    // rewrite the pane.
    await page.evaluate(() => {
      window.bannerNode = document.querySelector("#console .out").firstChild;
      window.bannerText = window.bannerNode.data;
    });
    await typeLines(page, [...copperBar, "s", "3e-19", "s", "1", "n"]);
    await waitForKeyWait(page);
    assert.ok(await page.evaluate(() => window.bannerNode.isConnected && window.bannerNode.data === window.bannerText));
    const output = await paneText(page, "out");
    const readings = [...output.matchAll(/Dopo (\S+) sec\. la ddp vale (\S+) V/g)].map((m) => `${m[1]} s: ${m[2]} V`);
    assert.deepEqual(readings, ["3e-19 s: 8.6373 V", "1 s: 10 V"]);

    const points = await page.$eval("#plot polyline.curve-line", (line) => line.getAttribute("points").split(" "));
    assert.equal(points.length, 201);
    assert.equal(await page.locator("#plot circle.reading").count(), 2);
    assert.equal(await page.locator("#plot circle.reading.clamped").count(), 1);
    const listed = await page.$$eval("#plot ol.readings li", (items) => items.map((item) => item.textContent));
    assert.deepEqual(listed, [readings[0], `${readings[1]} (pari a femmax nel calcolo)`]);
    // Round ticks in seconds, multiples of one power of ten: the curve ends a
    // little past t ddpmax, 6.92383e-19 s.
    const labels = await page.$$eval("#plot svg text", (texts) => texts.map((text) => text.textContent));
    for (const label of ["0", "2", "4", "6", "10", "femmax", "τ = RC", "t ddpmax", "t (× 10⁻¹⁹ s)", "ddp (V)"]) {
      assert.ok(labels.includes(label), `the plot shows ${label}`);
    }
    // 8 only on the volts' axis: no time tick past the curve's end.
    assert.equal(labels.filter((label) => label === "8").length, 1);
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
    // The Enter after the key that ended the run restarts nothing: the focus is on the transcript.
    assert.equal(await page.evaluate(() => document.activeElement.id), "console");
    const finished = await paneText(page, "out");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Enter");
    assert.equal(await paneText(page, "out"), finished);

    // «Ricomincia» starts afresh below the finished session, kept above.
    await page.click("#restart");
    await waitForOutputEnding(page, firstPrompt);
    const banner = fixture("copper_bar.out");
    assert.equal(await paneText(page, "out"), banner.slice(0, banner.indexOf(firstPrompt) + firstPrompt.length));
    assert.ok((await page.textContent("#console > .past-session")).includes(finished.slice(-40)));
    assert.match(await page.textContent("#console > .session-rule"), /sessione precedente/);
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
              // The laboratory's instance, which runs no dialogue, stays.
              if (!options.noInitialRun) {
                window.instances.push(new WeakRef(instance));
              }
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
