// Measures the page, on demand (not a test): each slider, the isolated bar's
// and the bar on rails', dragged as a person drags it, one move a frame over
// 200 frames, with the CPU as it is and slowed 4 and 6 times, three runs of
// each taken in turn: the share of frames missed
// and the time from the last move to the whole page settled (page_drag.mjs);
// the time from a slider's input event to the redrawn report and curve, over
// 200 moves one after another; the bytes each slider's moves allocate; the
// frames of the bar in motion, playing and paused; the page's size gzipped;
// the first prompt and the first laboratory paint after loading; a class of 40
// made with its key, and again with its QR codes and short codes to its
// sheets laid out; 40 students' result lines pasted and judged again;
// playing, the first laboratory paint, both classes and the results again
// with the CPU slowed 4 times; and, before and after all of these, the time
// of a fixed loop, by which the host's speed in that hour is known.
//
//   node tests/web/page_benchmark.mjs build-web/web
//   node tests/web/page_benchmark.mjs build-web/web drags
//
// The second takes the drags alone, between the two timings of the host's
// loop (about 10 minutes instead of 18). Prints one JSON object;
// QUENDRAVO_CHROMIUM names the browser.

import { readFileSync } from "node:fs";
import { loadavg } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { chromium } from "playwright-core";

import { dragSlider } from "./page_drag.mjs";
import { fillClassForm } from "./page_lab_support.mjs";
import { serve } from "./page_support.mjs";

const pageDir = path.resolve(process.argv[2] ?? "build-web/web");
const chromiumPath = process.env.QUENDRAVO_CHROMIUM ?? "/usr/bin/chromium";
const moves = 200;
const loads = 20;
const firstPrompt = "Inserire l'intensita' del campo magnetico (in Tesla): ";
const pageFiles = ["index.html", "quendravo.css", "page.js", "quendravo-web.js", "quendravo-web.wasm"];

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const round = (value) => Number(value.toFixed(3));
  return {
    median: round(percentile(sorted, 0.5)),
    p95: round(percentile(sorted, 0.95)),
    min: round(sorted[0]),
    max: round(sorted.at(-1)),
    count: sorted.length,
  };
}

const server = await serve(pageDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: chromiumPath });

// The input event handled, the report and the curve rewritten and laid out:
// timed in the page, one move after another, back and forth over r's slider,
// 200 moves as fast as the page takes them.
async function sliderMoves(slowdown = 1) {
  const page = await labPage(slowdown);
  const times = await page.evaluate(async (count) => {
    const slider = document.querySelector("#field-r + input[type=range]");
    const plot = document.getElementById("lab-plot");
    const last = Number(slider.max);
    const taken = [];
    for (let i = 0; i < count; ++i) {
      const position = i % (2 * last);
      slider.value = String(position < last ? position : 2 * last - position);
      const start = performance.now();
      slider.dispatchEvent(new Event("input", { bubbles: true }));
      void plot.getBoundingClientRect();
      taken.push(performance.now() - start);
    }
    return taken;
  }, moves);
  await page.close();
  return times;
}

// The isolated bar with three readings, and the bar on rails pulled by a constant force, where
// every input acts but v, with three readings of its own; each with what shows it drawn.
const isolated = { link: "#B=0.5&t=1e-19,3e-19,1", drawn: "#lab-plot svg" };
const onRails = { link: "#circuito=tirata&B=0.5&t=0.5,1,2", drawn: "#lab-rails svg" };

// The laboratory opened on a bar, the CPU slowed `slowdown` times.
async function labPage(slowdown = 1, on = isolated) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${origin}/${on.link}`);
  await page.waitForFunction((drawn) => document.querySelector(drawn) !== null, on.drawn);
  if (slowdown > 1) {
    await slowDown(page, slowdown);
  }
  return page;
}

/** The bytes a sampled heap profile's tree holds, from `node` down. */
function sampledBytes(node) {
  return node.selfSize + node.children.reduce((sum, child) => sum + sampledBytes(child), 0);
}

const sliders = ["B", "v", "L", "rho", "r"];
// Each slider a drag takes, by the name its figures go under: the isolated bar's, then on rails the
// same five and the rails' own two ("rails B" ... "rails F0").
const draggedSliders = [
  ...sliders.map((input) => ({ name: input, input, on: isolated })),
  ...[...sliders, "Rext", "F0"].map((input) => ({ name: `rails ${input}`, input, on: onRails })),
];
const dragRates = [1, 4, 6];
const dragRuns = 3;

// Every slider dragged at every rate, three times, the runs taken in turn so
// that an hour's change of the host's speed falls on all alike: for each, the
// median of the three runs and their range, of the share of frames missed and
// of the milliseconds from the last move to the page settled.
async function drags() {
  /** @type {Record<string, Record<string, Array<Awaited<ReturnType<typeof dragSlider>>>>>} */
  const taken = Object.fromEntries(
    dragRates.map((rate) => [rate, Object.fromEntries(draggedSliders.map(({ name }) => [name, []]))]),
  );
  for (let run = 0; run < dragRuns; ++run) {
    for (const rate of dragRates) {
      for (const { name, input, on } of draggedSliders) {
        const page = await labPage(rate, on);
        taken[rate][name].push(await dragSlider(page, input, moves));
        await page.close();
      }
    }
  }
  // A tenth of a per cent or of a millisecond is as fine as three runs tell apart.
  const spread = (values) => {
    const sorted = values.map((value) => Number(value.toFixed(1))).sort((a, b) => a - b);
    return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted.at(-1) };
  };
  // The CPU as it is ("1x") and slowed; and the page's own frame, which a missed one exceeds by half.
  const figures = { frameMillis: Number(taken[1].B[0].frameMillis.toFixed(2)) };
  for (const rate of dragRates) {
    figures[`${rate}x`] = Object.fromEntries(
      draggedSliders.map(({ name }) => {
        const runs = taken[rate][name];
        return [
          name,
          {
            missedPercent: spread(runs.map((each) => each.missedShare * 100)),
            settledMillis: spread(runs.map((each) => each.settledMillis)),
            medianFrameIntervalMillis: spread(runs.map((each) => each.medianIntervalMillis)),
          },
        ];
      }),
    );
  }
  return figures;
}

// The kibibytes each slider's move allocates, dragged one a frame, in a pass
// of its own: the profiler's sampling would slow the timed moves. V8's
// sampling heap profiler counts garbage included: what decides how often a
// drag stops to collect it, and a figure the host's hour does not move.
async function allocatedBySlider() {
  const bySlider = {};
  for (const input of sliders) {
    const page = await labPage();
    const session = await page.context().newCDPSession(page);
    await session.send("HeapProfiler.startSampling", {
      samplingInterval: 256,
      includeObjectsCollectedByMajorGC: true,
      includeObjectsCollectedByMinorGC: true,
    });
    await dragSlider(page, input, moves);
    const allocated = sampledBytes((await session.send("HeapProfiler.stopSampling")).profile.head);
    await page.close();
    bySlider[input] = Number((allocated / moves / 1024).toFixed(1));
  }
  return bySlider;
}

// Milliseconds from the start of navigation to the first prompt in the
// dialogue and to the first laboratory curve, each noted on the mutation
// that shows it and carried to the next frame, where it is painted.
async function firstPaints(rate = 1) {
  const prompt = [];
  const lab = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await slowDown(page, rate);
    await page.addInitScript((promptText) => {
      new MutationObserver(() => {
        const pane = document.getElementById("console");
        if (window.promptAt === undefined && pane !== null && pane.textContent.endsWith(promptText)) {
          requestAnimationFrame(() => (window.promptAt = performance.now()));
          window.promptAt = null;
        }
        if (window.labAt === undefined && document.querySelector("#lab-plot svg") !== null) {
          requestAnimationFrame(() => (window.labAt = performance.now()));
          window.labAt = null;
        }
      }).observe(document, { childList: true, subtree: true, characterData: true });
    }, firstPrompt);
    await page.goto(i % 2 === 0 ? `${origin}/` : `${origin}/#B=0.5&t=3e-19`);
    await page.waitForFunction(() => typeof window.promptAt === "number");
    prompt.push(await page.evaluate(() => window.promptAt));
    if (i % 2 === 1) {
      await page.waitForFunction(() => typeof window.labAt === "number");
      lab.push(await page.evaluate(() => window.labAt));
    }
    await context.close();
  }
  return { prompt, lab };
}

// While the picture plays: the time between frames and the script's share
// of each, over 300 frames; then, paused, the script time the page spends
// in two seconds of nothing, from the browser's own performance metrics.
async function playing(rate = 1) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 }, reducedMotion: "no-preference" });
  await page.goto(`${origin}/#B=0.5`);
  await page.waitForFunction(() => document.querySelector("#motion-picture svg") !== null);
  const session = await slowDown(page, rate);
  await session.send("Performance.enable");
  const scriptSeconds = async () =>
    (await session.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "ScriptDuration").value;
  const playStart = await scriptSeconds();
  const frames = await page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const play = document.querySelector("[data-action=play]");
        const slider = document.querySelector("[name=time]");
        const gaps = [];
        let last = null;
        const tick = (now) => {
          if (last !== null) {
            gaps.push(now - last);
          }
          last = now;
          if (play.getAttribute("aria-pressed") !== "true") {
            slider.value = "0";
            play.click();
          }
          if (gaps.length < count) {
            requestAnimationFrame(tick);
          } else {
            play.click();
            resolve(gaps);
          }
        };
        play.click();
        requestAnimationFrame(tick);
      }),
    300,
  );
  const scriptPerFrameMillis = (((await scriptSeconds()) - playStart) * 1000) / 300;
  const before = await scriptSeconds();
  await page.waitForTimeout(2000);
  const pausedScriptMillis = ((await scriptSeconds()) - before) * 1000;
  await page.close();
  return { frames, scriptPerFrameMillis, pausedScriptMillis };
}

// The time in the page from a click on `action` to 40 elements matching
// `until` laid out, checked each frame; a failure after 10 s.
function timedClick(page, { action, until }) {
  return page.evaluate(
    ({ action, until }) =>
      new Promise((resolve, reject) => {
        const start = performance.now();
        document.querySelector(`[data-action=${action}]`).click();
        const done = () => {
          if (document.querySelectorAll(until).length === 40) {
            void document.body.getBoundingClientRect();
            resolve(performance.now() - start);
          } else if (performance.now() - start > 10000) {
            reject(new Error(`no 40 of ${until} after ${action}`));
          } else {
            requestAnimationFrame(done);
          }
        };
        done();
      }),
    { action, until },
  );
}

// A class of 40 made, from the click on "make" to its key laid out, with
// every quantity and two instants asked: five times, each on a new code.
async function classOf40(rate = 1) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${origin}/`);
  await fillClassForm(page, { instants: "1τ; 2e-19", variants: 40, code: "4B" });
  await slowDown(page, rate);
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await page.fill("[name=classCode]", `4B-${i}`);
    times.push(await timedClick(page, { action: "make", until: "tr[data-variant]" }));
  }
  await page.close();
  return times;
}

// 40 students' result lines, each handed in on its own variant of a class
// asking every quantity and two instants (half of the answers right, one
// with the diameter's mistake, one left blank), pasted as a chat gives them:
// from the click on "Leggi i risultati" to the 40 rows laid out, five times.
async function resultsOf40(rate = 1) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${origin}/`);
  await fillClassForm(page, { instants: "1τ; 2e-19", variants: 40, code: "4B" });
  await page.click("[data-action=make]");
  await page.waitForFunction(() => document.querySelectorAll("tr[data-variant]").length === 40);
  const key = await page.$$eval("tr[data-variant]", (rows) =>
    rows.map((row) => ({
      hash: new URL(row.querySelector("a").href).hash,
      answers: [...row.querySelectorAll("[data-answer]")].map((cell) => [cell.dataset.answer, cell.textContent]),
    })),
  );
  const student = await browser.newPage();
  await student.goto(`${origin}/${key[0].hash}`);
  await student.waitForSelector("[name=student-name]");
  const lines = await student.evaluate(async (variants) => {
    const handedIn = [];
    for (const [i, { hash, answers }] of variants.entries()) {
      if (location.hash !== hash) {
        const opened = new Promise((resolve) => addEventListener("hashchange", resolve, { once: true }));
        location.hash = hash;
        await opened;
      }
      answers.forEach(([field, right], j) => {
        const input = document.querySelector(`[name=answer-${field}]`);
        input.value = field === "baseArea" ? String(Number(right) * 4) : j % 2 === 0 ? right : j === 1 ? "" : "1e-3";
        input.dispatchEvent(new Event("input"));
      });
      document.querySelector("[name=student-name]").value = `Studente ${i + 1}`;
      document.querySelector("[data-action=hand-in]").click();
      handedIn.push(
        `[08:${String(i).padStart(2, "0")}] Studente ${i + 1}: ${document.querySelector("[data-result]").textContent}`,
      );
    }
    return handedIn;
  }, key);
  await student.close();
  await slowDown(page, rate);
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await page.fill("textarea[name=results]", [`Risultati, giro ${i}`, ...lines].join("\n"));
    await page.$eval(".results-table", (table) => table.replaceChildren());
    times.push(await timedClick(page, { action: "results", until: "[data-result-row]" }));
  }
  await page.close();
  return times;
}

// A class of 40 with its QR codes and short codes (a code of four
// characters, two instants of τ: settings a short code holds), from the
// click on "make" to its sheets laid out as they print: five times, each on a
// new code.
async function sheetsOf40(rate = 1) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${origin}/`);
  await fillClassForm(page, { instants: "1τ; 4.6τ", variants: 40, code: "4B" });
  await page.evaluate(() => {
    document.body.dataset.printing = "sheets";
  });
  await page.emulateMedia({ media: "print" });
  await slowDown(page, rate);
  const times = [];
  for (let i = 0; i < 5; ++i) {
    // Hidden as the sheets print: the code set as a field's value.
    await page.$eval("[name=classCode]", (field, code) => (field.value = code), `4B${i}`);
    times.push(await timedClick(page, { action: "make", until: ".exercise-sheet[data-short-code] svg[data-qr]" }));
  }
  await page.close();
  return times;
}

// The host's own speed while the figures are taken, by which figures taken
// in another hour can be compared: a fixed loop of arithmetic in the page,
// the median of 15 runs, before the figures and after them.
async function hostLoopMillis() {
  const page = await browser.newPage();
  await page.goto(`${origin}/`);
  const times = await page.evaluate(() => {
    const taken = [];
    for (let run = 0; run < 15; ++run) {
      const start = performance.now();
      let sum = 0;
      for (let i = 1; i < 2_000_000; ++i) {
        sum += Math.sqrt(i) / i;
      }
      // The sum is used, so that the loop is not left out.
      taken.push(performance.now() - start + (sum < 0 ? 1 : 0));
    }
    return taken;
  });
  await page.close();
  return summary(times).median;
}

// Chromium's CPU slowed `rate` times, as on a school's Chromebook.
async function slowDown(page, rate) {
  const session = await page.context().newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate });
  return session;
}

// r's moves one after another, playing, the first laboratory paint and the
// class of 40, its key and its sheets, with the CPU slowed 4 times, as on a
// school's Chromebook.
async function slowedFourTimes() {
  const update = await sliderMoves(4);
  const motion = await playing(4);
  const paints = await firstPaints(4);
  const exercises = await classOf40(4);
  const sheets = await sheetsOf40(4);
  const results = await resultsOf40(4);
  return {
    sliderUpdateMillis: summary(update),
    frameIntervalMillis: summary(motion.frames),
    playingScriptMillisPerFrame: Number(motion.scriptPerFrameMillis.toFixed(3)),
    firstLabPaintMillis: summary(paints.lab),
    classOf40Millis: summary(exercises),
    sheetsOf40Millis: summary(sheets),
    resultsOf40Millis: summary(results),
  };
}

const hostBefore = await hostLoopMillis();
// The machine's load average over the last minute, beside the loop: other work on a shared host.
const loadBefore = loadavg()[0];
const dragged = await drags();
if (process.argv[3] === "drags") {
  const host = { before: hostBefore, after: await hostLoopMillis() };
  const load = { before: loadBefore, after: loadavg()[0] };
  console.log(JSON.stringify({ drag: dragged, hostLoopMillis: host, loadAverage: load }, null, 2));
  await browser.close();
  server.close();
  process.exit(0);
}
const update = await sliderMoves();
const allocated = await allocatedBySlider();
const motion = await playing();
const paints = await firstPaints();
const exercises = await classOf40();
const sheets = await sheetsOf40();
const results = await resultsOf40();
const slowed = await slowedFourTimes();
const hostAfter = await hostLoopMillis();
const gzipped = Object.fromEntries(
  pageFiles.map((file) => [file, gzipSync(readFileSync(path.join(pageDir, file)), { level: 9 }).length]),
);
const total = Object.values(gzipped).reduce((sum, bytes) => sum + bytes, 0);
console.log(
  JSON.stringify(
    {
      drag: dragged,
      sliderUpdateMillis: summary(update),
      allocatedKiBPerMoveBySlider: allocated,
      frameIntervalMillis: summary(motion.frames),
      playingScriptMillisPerFrame: Number(motion.scriptPerFrameMillis.toFixed(3)),
      pausedScriptMillisIn2Seconds: Number(motion.pausedScriptMillis.toFixed(3)),
      firstPromptMillis: summary(paints.prompt),
      firstLabPaintMillis: summary(paints.lab),
      classOf40Millis: summary(exercises),
      sheetsOf40Millis: summary(sheets),
      resultsOf40Millis: summary(results),
      gzipBytes: { ...gzipped, total },
      cpuSlowedFourTimes: slowed,
      hostLoopMillis: { before: hostBefore, after: hostAfter },
      loadAverage: { before: loadBefore, after: loadavg()[0] },
    },
    null,
    2,
  ),
);
await browser.close();
server.close();
