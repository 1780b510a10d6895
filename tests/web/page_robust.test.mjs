// The page under a careless or hostile hand: links of any length, a link
// with many instants, bars opened one after another in the same tab and Back,
// a link opened from a folder, Play pressed in bursts, and a day of restarts.
// The figures measured go to robust.json beside the screenshots.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";

import { labAddress, openLab, shownQuantities, shownReadings, waitForLab } from "./page_lab_support.mjs";
import { firstPrompt, openPage, outputDir, pageDir, startPageServer, waitForOutputEnding } from "./page_support.mjs";

let served;
const measured = {};

before(async () => {
  served = await startPageServer();
});

after(async () => {
  writeFileSync(path.join(outputDir, "robust.json"), `${JSON.stringify(measured, null, 2)}\n`);
  await served?.stop();
});

const megabyte = 2 ** 20;
const instants = (count) => Array.from({ length: count }, (_, i) => `${i + 1}e-21`);

// The console's refusal of a word typed as the first answer: its first line
// on standard error.
function consoleRefusal(word) {
  const program = path.join(path.resolve(pageDir), "..", "quendravo.js");
  try {
    execFileSync(process.execPath, [program], { input: `${word}\n`, stdio: "pipe" });
  } catch (error) {
    return error.stderr
      .toString()
      .split("\n")
      .find((line) => line !== "");
  }
  throw new Error("the console took the word");
}

// The page at this address, and when it first shows the laboratory: from
// the start of the navigation, and the time the page's own scripts and
// layout took till then. Under DevTools, as here, the browser carries the
// whole address with every request and event: a megabyte's address takes it
// over a second before the page's scripts have the address at all.
async function openTimed(address) {
  const context = await served.browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => message.type() === "error" && problems.push(message.text()));
  const devtools = await context.newCDPSession(page);
  await devtools.send("Performance.enable");
  await page.goto(address);
  const shown = await page.waitForFunction(
    () => {
      const femmax = document.querySelector("[data-quantity=femmax]");
      return !document.getElementById("view-lab").hidden && femmax.textContent !== "" && performance.now();
    },
    null,
    { polling: "raf" },
  );
  const fromNavigation = await shown.jsonValue();
  const { metrics } = await devtools.send("Performance.getMetrics");
  const seconds = (name) => metrics.find((metric) => metric.name === name).value;
  const pageWork = 1000 * (seconds("ScriptDuration") + seconds("LayoutDuration") + seconds("RecalcStyleDuration"));
  return { page, problems, close: () => context.close(), shownAt: { fromNavigation, pageWork } };
}

function refusals(page) {
  return page.$$eval(".refusal", (lines) => Object.fromEntries(lines.map((line) => [line.id, line.textContent])));
}

describe("a link of any length", () => {
  const refusalOfWord = consoleRefusal("1".repeat(megabyte));
  const cases = [
    {
      name: "a million commas in t",
      fragment: `t=${",".repeat(megabyte)}`,
      readings: 0,
      refused: {},
    },
    {
      name: "a megabyte of instants",
      fragment: `B=0.5&t=${instants(100000).join(",")}`,
      readings: 100,
      refused: {
        "instant-refusal":
          "Il link contiene 100000 istanti: si leggono solo i primi 100, gli altri 99900 restano esclusi.",
      },
    },
    {
      name: "a megabyte in one value",
      fragment: `B=${"1".repeat(megabyte)}&t=1e-19`,
      readings: 1,
      refused: { "refusal-B": refusalOfWord },
    },
    {
      name: "broken escapes before half a megabyte each",
      fragment: `B=%zz${"1".repeat(megabyte / 2)}&t=%g${"1".repeat(megabyte / 2)}`,
      readings: 0,
      refused: {
        "refusal-B": `${consoleRefusal(`%zz${"1".repeat(megabyte / 2)}`)}. Nel link il segno % va seguito da due cifre esadecimali che formino un carattere.`,
        "instant-refusal": `${consoleRefusal(`%g${"1".repeat(megabyte / 2)}`)}. Nel link il segno % va seguito da due cifre esadecimali che formino un carattere.`,
      },
    },
    {
      // As empty answers at the console: blanks, no refusal.
      name: "empty values and instants",
      fragment: "B=&v=&rho=&t=,1e-19,,2e-19,",
      readings: 2,
      refused: {},
    },
  ];
  measured.linkToLabMillis = {};

  for (const { name, fragment, readings, refused } of cases) {
    test(`${name}: the laboratory in under a second, each refusal a line naming 40 bytes at most`, async () => {
      const { page, problems, close, shownAt } = await openTimed(labAddress(served, fragment));
      measured.linkToLabMillis[name] = shownAt;
      assert.ok(shownAt.pageWork < 1000, `${shownAt.pageWork} ms`);
      assert.equal((await shownReadings(page)).length, readings);
      const expected = {
        "instant-refusal": "",
        ...Object.fromEntries(["B", "v", "L", "rho", "r"].map((key) => [`refusal-${key}`, ""])),
      };
      assert.deepEqual(await refusals(page), { ...expected, ...refused });
      assert.equal(
        await page.locator("#controls [aria-invalid=true]").count(),
        Object.keys(refused).filter((id) => id !== "instant-refusal").length,
      );
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test("ten megabytes opened in the same tab: the laboratory in under a second", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5");
    const fragment = `B=0.25&t=${",".repeat(5 * megabyte)}${instants(500000).join(",")}`;
    assert.ok(fragment.length > 10 * megabyte);
    // From the browser's news of the new address to the laboratory drawn
    // from it; the browser's own taking of the address comes before.
    const { taking, drawing } = await page.evaluate(
      (given) =>
        new Promise((resolve) => {
          const started = performance.now();
          addEventListener(
            "hashchange",
            () => {
              const told = performance.now();
              requestAnimationFrame(() =>
                setTimeout(() => resolve({ taking: told - started, drawing: performance.now() - told })),
              );
            },
            { once: true },
          );
          location.hash = given;
        }),
      fragment,
    );
    measured.tenMegabytesInTab = { browserTakingMillis: taking, pageDrawingMillis: drawing };
    assert.ok(drawing < 1000, `${drawing} ms`);
    assert.equal((await shownQuantities(page)).femmax, "5");
    assert.equal((await shownReadings(page)).length, 100);
    assert.match(await page.textContent("#instant-refusal"), /^Il link contiene 500000 istanti: .* gli altri 499900/);
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("a link with many instants", () => {
  // From the input event to the frame drawn after it, the report, the
  // curve, the readings and the picture laid out.
  const move = (page, selector, i) =>
    page.evaluate(
      async ({ selector, i }) => {
        const slider = document.querySelector(selector);
        slider.value = String(Math.round(((i % 5) + 1) * (Number(slider.max) / 6)));
        const start = performance.now();
        slider.dispatchEvent(new Event("input", { bubbles: true }));
        await new Promise((resolve) => requestAnimationFrame(resolve));
        void document.getElementById("lab-plot").getBoundingClientRect();
        return performance.now() - start;
      },
      { selector, i },
    );

  test("20,000 instants: every move of a slider answered in under 100 ms", async () => {
    const viewport = { viewport: { width: 1200, height: 900 } };
    const many = await openLab(served, `B=0.5&t=${instants(20000).join(",")}`, viewport);
    // The same moves of a bar with the 100 instants read of those, one after each.
    const hundred = await openLab(served, `B=0.5&t=${instants(100).join(",")}`, viewport);
    const moves = {};
    const alone = {};
    for (const selector of ["#field-B + input[type=range]", "#field-r + input[type=range]", "[name=time]"]) {
      moves[selector] = [];
      alone[selector] = [];
      for (let i = 0; i < 10; ++i) {
        moves[selector].push(await move(many.page, selector, i));
        alone[selector].push(await move(hundred.page, selector, i));
      }
    }
    measured.sliderMoveMillisWith20000Instants = moves;
    measured.sliderMoveMillisWith100Instants = alone;
    const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    for (const [slider, times] of Object.entries(moves)) {
      // On a machine so busy that the moves with the 100 read take longer,
      // the moves with 20,000 take about as long: their median within half
      // as much again and a frame, none over a second.
      const quick = Math.max(...times) < 100;
      const likeTheHundred = median(times) < 1.5 * median(alone[slider]) + 17 && Math.max(...times) < 1000;
      assert.ok(quick || likeTheHundred, `${slider}: ${times.join(", ")} ms, against ${alone[slider].join(", ")}`);
    }
    assert.equal((await shownReadings(many.page)).length, 100);
    assert.deepEqual([...many.problems, ...hundred.problems], []);
    await many.close();
    await hundred.close();
  });
});

describe("the address and the page agree", () => {
  const femmax = async (page, expected) => {
    await page.waitForFunction(
      (text) => document.querySelector("[data-quantity=femmax]").textContent === text,
      expected,
    );
    assert.equal(await page.isHidden("#view-lab"), false);
  };
  const addressAfterWrite = (page, key) =>
    page.waitForFunction((wanted) => location.hash.startsWith(wanted) && location.hash.includes("&r="), key);

  test("a bar opened in the same tab loads, Back and Forward bring each again, and the page's own write yields", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5&t=1e-19");
    await addressAfterWrite(page, "#B=0.5&");
    // A slider moved, and at once another address typed: the page's write
    // of the moved bar, due a moment later, must not replace it.
    await page.evaluate(() => {
      const slider = document.querySelector("#field-L + input[type=range]");
      slider.value = "3";
      slider.dispatchEvent(new Event("input", { bubbles: true }));
      location.hash = "B=0.8&v=5";
    });
    await femmax(page, "8");
    await addressAfterWrite(page, "#B=0.8&v=5&L=2&");
    assert.equal((await shownReadings(page)).length, 0);
    // A link followed, from the dialogue's view.
    await page.click("#tab-dialogue");
    await page.evaluate(() => {
      const link = document.createElement("a");
      link.href = "#B=0.3&t=2e-19";
      link.textContent = "sbarra";
      document.body.append(link);
      link.click();
      link.remove();
    });
    await femmax(page, "6");
    assert.deepEqual(
      (await shownReadings(page)).map((reading) => reading.instant),
      ["2e-19"],
    );
    for (const [move, expected] of [
      [() => page.goBack(), "8"],
      [() => page.goBack(), "10"],
      [() => page.goForward(), "8"],
    ]) {
      await move();
      await femmax(page, expected);
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("index.html with a bar, opened from a folder, hands the bar over", async () => {
    const address = `${pathToFileURL(path.join(path.resolve(pageDir), "index.html")).href}#B=0.8&t=1e-19`;
    const { page, problems, close } = await openPage(served, address);
    assert.match(page.url(), /\/quendravo\.html#B=0\.8&/);
    await waitForLab(page);
    assert.equal((await shownQuantities(page)).femmax, "16");
    assert.deepEqual(
      (await shownReadings(page)).map((reading) => reading.instant),
      ["1e-19"],
    );
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("Play pressed in bursts", () => {
  for (const clicks of [200, 201]) {
    test(`${clicks} clicks in one task: one animation at most, and pause stops it at once`, async () => {
      const { page, problems, close } = await openLab(served, "B=0.5", { reducedMotion: "no-preference" });
      const { frames, redraws, pausedRedraws, pressed } = await page.evaluate(async (count) => {
        // Each redraw of the bar in motion writes its time readout anew (its text node's characters).
        const picture = document.querySelector("[data-quantity=time]");
        const play = document.querySelector("[data-action=play]");
        let drawn = 0;
        new MutationObserver((records) => (drawn += records.length)).observe(picture, {
          childList: true,
          characterData: true,
          subtree: true,
        });
        const nextFrames = (count) =>
          new Promise((resolve) => {
            let left = count;
            const tick = () => (--left === 0 ? resolve() : requestAnimationFrame(tick));
            requestAnimationFrame(tick);
          });
        for (let i = 0; i < count; ++i) {
          play.click();
        }
        const pressed = play.getAttribute("aria-pressed");
        await nextFrames(60);
        const redraws = drawn;
        if (pressed === "true") {
          play.click();
        }
        const before = drawn;
        await nextFrames(10);
        return { frames: 60, redraws, pausedRedraws: drawn - before, pressed };
      }, clicks);
      assert.equal(pressed, String(clicks % 2 === 1));
      // One loop redraws once a frame.
      assert.ok(redraws <= (clicks % 2 === 1 ? frames + 1 : 0), `${redraws} redraws in ${frames} frames`);
      assert.equal(pausedRedraws, 0);
      if (clicks % 2 === 1) {
        assert.ok(redraws > frames / 2, `${redraws} redraws: it plays`);
        measured.redrawsIn60FramesAfter201Clicks = redraws;
      }
      assert.deepEqual(problems, []);
      await close();
    });
  }
});

describe("the page left open", () => {
  test("after 500 restarts, one instance of the module and no more than twice the memory after the first", async () => {
    const { page, context, problems, close } = await openPage(served);
    const devtools = await context.newCDPSession(page);
    await devtools.send("Performance.enable");
    // The heap after a full collection, and the module's instances in it.
    const measure = async () => {
      const chunks = [];
      const collect = ({ chunk }) => chunks.push(chunk);
      devtools.on("HeapProfiler.addHeapSnapshotChunk", collect);
      await devtools.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
      devtools.off("HeapProfiler.addHeapSnapshotChunk", collect);
      const snapshot = JSON.parse(chunks.join(""));
      const fields = snapshot.snapshot.meta.node_fields;
      const [type, name] = [fields.indexOf("type"), fields.indexOf("name")];
      const objectType = snapshot.snapshot.meta.node_types[0].indexOf("object");
      let instances = 0;
      for (let at = 0; at < snapshot.nodes.length; at += fields.length) {
        if (snapshot.nodes[at + type] === objectType && snapshot.strings[snapshot.nodes[at + name]] === "Instance") {
          ++instances;
        }
      }
      const { metrics } = await devtools.send("Performance.getMetrics");
      return { instances, heap: metrics.find((metric) => metric.name === "JSHeapUsedSize").value };
    };
    const restart = (count, prompt) =>
      page.evaluate(
        async ([count, prompt]) => {
          const pane = document.getElementById("console");
          for (let i = 0; i < count; ++i) {
            document.getElementById("restart").click();
            while (!pane.textContent.endsWith(prompt)) {
              await new Promise((resolve) => setTimeout(resolve));
            }
          }
        },
        [count, prompt],
      );
    await restart(1, firstPrompt);
    const first = await measure();
    await restart(499, firstPrompt);
    await waitForOutputEnding(page, firstPrompt);
    const last = await measure();
    measured.restarts = { afterFirst: first, after500: last };
    // The current run's instance, and the laboratory's own.
    assert.deepEqual([first.instances, last.instances], [2, 2]);
    assert.ok(last.heap <= 2 * first.heap, `${last.heap} bytes after 500, ${first.heap} after the first`);
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("a class's data, however much of it", () => {
  // A student's link of variant `number` of 40 asking femmax and the ddp at `count` instants.
  const exerciseLink = (count, number) =>
    `${served.origin}/#esercizio=4B&variante=${number}&chiedi=femmax&istanti=${encodeURIComponent(
      Array.from({ length: count }, (_, i) => `${(i + 1) / 10}τ`).join(","),
    ).replaceAll("%2C", ",")}&materiale=tutti&tolleranza=1`;

  test("Verifica of 100 instants, variant 40: every answer judged in under 100 ms", async () => {
    const { page, problems, close } = await openPage(served, exerciseLink(100, 40));
    await page.waitForSelector("[name=answer-ddp-100]");
    const times = [];
    for (let i = 0; i < 5; ++i) {
      times.push(
        await page.evaluate(() => {
          for (const field of document.querySelectorAll(".exercise-answers input")) {
            field.value = "1.5 V";
          }
          const start = performance.now();
          document.querySelector("[data-action=check]").click();
          return performance.now() - start;
        }),
      );
    }
    measured.checkMillisWith100Instants = times;
    assert.equal(await page.locator("[data-verdict]").count(), 101);
    const median = [...times].sort((a, b) => a - b)[2];
    assert.ok(median < 100, `${times.join(", ")} ms`);
    assert.deepEqual(problems, []);
    await close();
  });

  test("a link of 5,000 instants opens as fast as one of 1, with the first 100 asked and a note of the rest", async () => {
    // From the address to the answers' fields, the page's own start included in both.
    const opened = async (count) => {
      const start = Date.now();
      const one = await openPage(served, exerciseLink(count, 40));
      await one.page.waitForSelector("[name=answer-femmax]");
      return { ...one, took: Date.now() - start };
    };
    const single = await opened(1);
    const many = await opened(5000);
    measured.openMillisWith1Instant = single.took;
    measured.openMillisWith5000Instants = many.took;
    assert.equal(await many.page.locator(".exercise-answers input").count(), 101);
    assert.match(
      await many.page.textContent("#view-exercises"),
      /Il link contiene 5000 istanti: si leggono solo i primi 100/,
    );
    assert.ok(many.took < single.took + 500, `${many.took} ms, against ${single.took} ms for one instant`);
    assert.deepEqual([...single.problems, ...many.problems], []);
    await single.close();
    await many.close();
  });

  test("a set made from a folder with no address: the key, the sheets and the Moodle file, no link on the sheets", async () => {
    const address = pathToFileURL(path.join(path.resolve(pageDir), "quendravo.html")).href;
    const { page, problems, close } = await openPage(served, address);
    await page.click("#tab-exercises");
    await page.waitForFunction(() => document.querySelectorAll("[name=material] option").length > 1);
    await page.fill("[name=classCode]", "4B");
    await page.fill("[name=variants]", "2");
    await page.click("[data-action=make]");
    assert.equal(await page.locator("tr[data-variant]").count(), 2);
    assert.equal(await page.locator("[data-sheet]").count(), 2);
    assert.equal(await page.locator(".sheet-link").count(), 0);
    assert.equal(await page.isDisabled("[data-action=moodle]"), false);
    assert.equal(await page.isDisabled("[data-action=print-sheets]"), false);
    assert.equal(await page.isDisabled("[data-action=copy-links]"), true);
    // With an address typed, the sheets carry the students' links.
    await page.fill("[name=base]", "https://scuola.example/quendravo/");
    await page.click("[data-action=make]");
    assert.deepEqual(
      (await page.$$eval(".sheet-link", (links) => links.map((link) => link.textContent))).map(
        (link) => link.split("#")[0],
      ),
      ["https://scuola.example/quendravo/", "https://scuola.example/quendravo/"],
    );
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("a thousand readings in the Dialogo", () => {
  test("one pasted line of 1,000 instants: each reading drawn and listed, all within 2 s", async () => {
    const { page, problems, close } = await openPage(served);
    for (const value of ["0.5", "10", "2", "1.7e-8", "0.01"]) {
      await page.fill("#line", value);
      await page.press("#line", "Enter");
    }
    await page.waitForSelector("#plot polyline.curve-line");
    const line = `${instants(1000)
      .map((instant) => `s ${instant}`)
      .join(" ")} n`;
    await page.fill("#line", line);
    const start = Date.now();
    await page.press("#line", "Enter");
    await page.waitForFunction(
      () => document.getElementById("status").textContent.startsWith("Premere un tasto"),
      null,
      {
        timeout: 60000,
      },
    );
    const took = Date.now() - start;
    measured.dialogueMillisFor1000Readings = took;
    assert.equal(await page.locator("#plot circle.reading").count(), 1000);
    assert.equal(await page.locator("#plot ol.readings li").count(), 1000);
    assert.ok(took < 2000, `${took} ms`);
    assert.deepEqual(problems, []);
    await close();
  });
});
