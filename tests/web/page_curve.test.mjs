// The laboratory's curve as a place to compare bars, in the system's
// Chromium: what τ and t ddpmax mean, curves kept and axes fixed, fields that
// take a number as it is typed, the sliders' stops, the axes in seconds, the
// data out against the page's readings and the console's, and an audit of
// all of it. One page carries the tests, one after another.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  addressOfBar,
  consoleReading,
  drawnMarkup,
  firstDifference,
  openLab,
  shownQuantities,
  shownReadings,
} from "./page_lab_support.mjs";
import { axeViolations, copperBar, outputDir, startPageServer } from "./page_support.mjs";

let served;
let opened;
let page;

before(async () => {
  served = await startPageServer();
  opened = await openLab(served, "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=1e-19,3e-19,1");
  page = opened.page;
});

after(async () => {
  await opened?.close();
  await served?.stop();
});

// A field's text replaced key by key, as a student types it.
async function typeInto(name, text) {
  await page.focus(`[name=${name}]`);
  await page.keyboard.press("Control+A");
  await page.keyboard.type(text);
}

// The current curve's highest and lowest point on screen, and the time
// axis's line, in the picture's pixels.
function curveExtent() {
  return page.evaluate(() => {
    const heights = document
      .querySelector("#lab-plot [data-curve]")
      .getAttribute("points")
      .split(" ")
      .map((point) => Number(point.split(",")[1]));
    const axis = document.querySelector("#lab-plot line.axis");
    return { top: Math.min(...heights), base: Number(axis.getAttribute("y1")) };
  });
}

describe("the laboratory's curve", () => {
  test("τ and t ddpmax say what they mean, by the model's readings there", async () => {
    const marks = await page.$$eval("#lab-plot [data-mark]", (labels) =>
      Object.fromEntries(labels.map((label) => [label.dataset.mark, label.textContent])),
    );
    assert.match(marks.tau, /(^|\D)63 %/);
    assert.match(marks.ddpmax, /(^|\D)99 %/);
    const said = await page.$$eval("#report .mark-reading:not(:empty)", (lines) =>
      lines.map((line) => line.textContent),
    );
    const quantities = await shownQuantities(page);
    // The ddp at the written τ and t ddpmax, as the console reads it there.
    const atTau = consoleReading(copperBar, quantities.timeConstant);
    const atDdpMax = consoleReading(copperBar, quantities.timeToDdpMax);
    assert.equal(said.length, 2);
    assert.ok(
      said.some((line) => line.includes(`${atTau} V, il 63.2121 % di femmax`)),
      said.join("\n"),
    );
    assert.ok(
      said.some((line) => line.includes(`${atDdpMax} V, il 98.9948 % di femmax`)),
      said.join("\n"),
    );
    // Once, what the model implies: τ = R C = ρ ε₀, the material's alone.
    const note = await page.textContent("#time-constant-note");
    assert.match(note, /ε0=1\.7e-08×8\.854e-12 /);
    assert.match(note, /τ = 1\.50518e-19 s/);
    assert.ok((await page.locator("#report math mfrac").count()) >= 3, "the fractions are typeset");
  });

  test("the axes are in seconds and volts, each tick a multiple of one power of ten", async () => {
    const labels = await page.$$eval("#lab-plot svg text", (texts) => texts.map((text) => text.textContent));
    assert.deepEqual(labels.slice(0, 4), ["0", "2", "4", "6"]);
    assert.ok(labels.includes("t (× 10⁻¹⁹ s)"), labels.join("|"));
    assert.ok(labels.includes("ddp (V)"), labels.join("|"));
    const everything = await page.textContent("#view-lab");
    assert.doesNotMatch(everything, /\d\s*[zfa]s\b|\([zfa]s\)/);
  });

  test("a field takes a number as it is typed, and refuses only when it is left", async () => {
    await typeInto("B", "1");
    assert.equal((await shownQuantities(page)).femmax, "20");
    await page.keyboard.type("e");
    assert.equal(await page.getAttribute("[name=B]", "aria-invalid"), null);
    assert.equal(await page.textContent("#refusal-B"), "");
    assert.equal((await shownQuantities(page)).femmax, "20");
    await page.keyboard.press("Tab");
    assert.equal(await page.getAttribute("[name=B]", "aria-invalid"), "true");
    assert.match(await page.textContent("#refusal-B"), /^quendravo: "1e" non e' un numero valido/);
    await typeInto("B", "0.5");
    assert.equal(await page.getAttribute("[name=B]", "aria-invalid"), null);
    assert.equal((await shownQuantities(page)).femmax, "10");
  });

  test("a slider goes 1, 2, 4, 5, 8 and back, and the copper bar comes back with one button", async () => {
    await typeInto("B", "1");
    const slider = "#field-B + input[type=range]";
    await page.focus(slider);
    const stops = [];
    for (const key of ["ArrowRight", "ArrowLeft", "ArrowLeft", "ArrowLeft", "ArrowLeft", "ArrowLeft"]) {
      await page.keyboard.press(key);
      stops.push(await page.inputValue("[name=B]"));
    }
    assert.deepEqual(stops, ["2", "1", "0.8", "0.5", "0.4", "0.2"]);
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.inputValue("[name=B]"), "0.5");
    await typeInto("L", "3");
    await page.click("[data-action=copper]");
    const values = await page.$$eval("#controls input[type=text]", (fields) => fields.map((field) => field.value));
    assert.deepEqual(values, copperBar);
  });

  test("curves kept stay, each labelled by what differs; fixed axes show a doubled L twice as high", async () => {
    await page.click("[data-action=keep]");
    await typeInto("L", "4");
    await page.click("[data-action=keep]");
    await typeInto("L", "1");
    const ghosts = await page.$$eval("#lab-plot [data-ghost]", (lines) => lines.map((line) => line.dataset.ghost));
    assert.deepEqual(ghosts, ["L = 2 m", "L = 4 m"]);
    const labels = await page.$$eval("#lab-plot .ghost-label", (texts) => texts.map((text) => text.textContent));
    assert.deepEqual(labels, ghosts);
    // Axes not fixed fit every curve, the kept L = 4 m twice as high as the current one's included.
    const within = await page.$eval("#lab-plot svg", (svg) => {
      const area = svg.querySelector("clipPath rect");
      const top = Number(area.getAttribute("y"));
      const bottom = top + Number(area.getAttribute("height"));
      return [...svg.querySelectorAll("polyline")].every((line) =>
        line
          .getAttribute("points")
          .split(" ")
          .every((point) => Math.abs(Number(point.split(",")[1]) - (top + bottom) / 2) <= (bottom - top) / 2 + 0.1),
      );
    });
    assert.ok(within, "a curve runs past the axes");

    // Fixed on the copper bar's scale: half of it, then the bar itself.
    await typeInto("L", "2");
    await page.check("[name=fixedAxes]");
    await typeInto("L", "1");
    const single = await curveExtent();
    await typeInto("L", "2");
    const doubled = await curveExtent();
    const ratio = (doubled.base - doubled.top) / (single.base - single.top);
    assert.ok(Math.abs(ratio - 2) < 0.01, `the curve stands ${ratio} times as high`);
    assert.equal(await page.locator("#lab-plot [data-beyond]").count(), 0);
    // Far past the axes' top the curve is cut there, and an arrow says it goes on.
    await typeInto("L", "8");
    assert.equal(await page.getAttribute("#lab-plot [data-beyond]", "data-beyond"), "top");
    await page.setViewportSize({ width: 1366, height: 768 });
    await (await page.$(".lab-curve")).screenshot({ path: path.join(outputDir, "curve_compare.png") });

    await page.uncheck("[name=fixedAxes]");
    assert.equal(await page.locator("#lab-plot [data-beyond]").count(), 0);
    await page.click("[data-action=clear]");
    assert.equal(await page.locator("#lab-plot [data-ghost]").count(), 0);
    await typeInto("L", "2");
  });

  test("the data out: the page's readings and the console's digits, as an Italian spreadsheet opens them", async () => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("[data-action=csv]")]);
    const bytes = readFileSync(await download.path());
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    const text = bytes.subarray(3).toString("utf8");
    assert.ok(text.endsWith("\r\n") && !/[^\r]\n/.test(text), "every line ends with CR LF");
    const lines = text.split("\r\n");
    assert.equal(lines[0], "Grandezza;Valore;Unità");
    assert.deepEqual(lines.slice(1, 6), [
      "Campo magnetico B;0,5;T",
      "Velocità v;10;m/s",
      "Lunghezza L;2;m",
      "Resistività ρ;1,7e-08;Ω·m",
      "Raggio r;0,01;m",
    ]);
    // The bar's quantities, the report's digits, with their units.
    const quantities = lines.indexOf("Grandezze della sbarra");
    assert.equal(lines[quantities + 1], "Grandezza;Valore;Unità");
    const shown = await shownQuantities(page);
    const named = [
      ["Area di base A", "baseArea", "m²"],
      ["Resistenza R", "resistance", "Ω"],
      ["femmax", "femmax", "V"],
      ["Capacità del modello C", "capacitance", "F"],
      ["Costante di tempo τ", "timeConstant", "s"],
      ["Tempo per la ddpmax 4.6 τ", "timeToDdpMax", "s"],
      ["Distanza fino alla ddpmax", "distanceToDdpMax", "m"],
    ];
    assert.deepEqual(
      lines.slice(quantities + 2, quantities + 2 + named.length),
      named.map(([name, key, unit]) => `${name};${shown[key].replace(".", ",")};${unit}`),
    );
    assert.equal(lines[quantities + 2 + named.length], "");
    const readings = await shownReadings(page);
    const first = lines.indexOf("Letture") + 2;
    const rows = lines.slice(first, first + readings.length).map((line) => line.split(";"));
    const table = await page.$$eval("#lab-readings tbody tr", (trs) =>
      trs.map((tr) => [...tr.children].map((cell) => cell.textContent)),
    );
    assert.deepEqual(
      rows.map((row) => row.map((cell) => cell.replace(",", "."))),
      table,
    );
    for (const [i, reading] of readings.entries()) {
      assert.equal(rows[i][1].replace(",", "."), reading.ddp);
      assert.equal(reading.ddp, consoleReading(copperBar, reading.instant), reading.instant);
    }
    // The curve's points, each instant one that reads back as itself.
    const curve = lines.slice(lines.indexOf("Curva di carica") + 2).filter((line) => line !== "");
    assert.equal(curve.length, 201);
    assert.equal(curve[0], "0;0;0");
    const some = curve[57].split(";");
    assert.equal(some[1].replace(",", "."), consoleReading(copperBar, some[0].replace(",", ".")));
  });

  test("what the comparison adds passes the audit, light and dark", async () => {
    await page.click("[data-action=keep]");
    await typeInto("L", "3");
    await page.check("[name=fixedAxes]");
    for (const scheme of ["light", "dark"]) {
      await page.emulateMedia({ colorScheme: scheme });
      assert.deepEqual(await axeViolations(page, "#view-lab"), [], scheme);
    }
    assert.deepEqual(opened.problems, []);
  });

  test("a reading before 0 or past the curve's end is marked whole at the plot's edge", async () => {
    const outside = await openLab(served, "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=-1e-19,3e-19,1e-17");
    try {
      const marks = await outside.page.evaluate(() => {
        const plot = document.querySelector("#lab-plot svg").getBoundingClientRect();
        return [...document.querySelectorAll("#lab-plot .reading")].map((mark) => {
          const box = mark.getBoundingClientRect();
          return {
            title: mark.querySelector("title").textContent,
            clipped: mark.closest("[clip-path]") !== null,
            inPicture: box.left >= plot.left && box.right <= plot.right,
            before: mark.hasAttribute("data-before-start") && mark.localName !== "circle",
          };
        });
      });
      // Only the one on the curve is clipped with it; the two outside stand whole in the picture; the one
      // before the start is no point of the curve but an arrow at its left edge, and says why.
      const described = marks.map(({ title, clipped, inPicture, before }) => [
        title.endsWith(", fuori dal grafico"),
        clipped,
        inPicture,
        before,
        title.includes("prima della partenza: il modello prolunga la curva all'indietro"),
      ]);
      assert.deepEqual(described.sort(), [
        [false, true, true, false, false],
        [true, false, true, false, false],
        [true, false, true, true, true],
      ]);
      // Its reading keeps the console's digits, and says the same.
      const row = outside.page.locator("#lab-readings tr[data-before-start]");
      assert.equal(await row.count(), 1);
      assert.equal(await row.locator("[data-instant]").getAttribute("data-value"), consoleReading(copperBar, "-1e-19"));
      assert.match(await row.textContent(), /prima della partenza: il modello prolunga la curva all'indietro/);
    } finally {
      await outside.close();
    }
  });

  test("a curve drawn again move by move is the curve drawn afresh for its bar", async () => {
    // Each redraw writes only what changed onto the picture before: after
    // every kind of change, it must be what a page opened on that bar draws.
    const slide = async (name, key, times) => {
      await page.focus(`#field-${name} + input[type=range]`);
      for (let i = 0; i < times; ++i) {
        await page.keyboard.press(key);
      }
    };
    const changes = [
      ["B raised", () => typeInto("B", "8")],
      ["L shortened", () => typeInto("L", "0.5")],
      ["B through -0 to a small reversed field", () => typeInto("B", "-0.002")],
      ["ρ of another material", () => typeInto("rho", "1e-5")],
      ["r only", () => slide("r", "ArrowRight", 3)],
      ["B's slider down, a tick more or less on the axis", () => slide("B", "ArrowLeft", 4)],
      ["v's slider up", () => slide("v", "ArrowRight", 5)],
      ["a reading dropped", () => page.click("#clear-instants")],
    ];
    // From the current curve alone, on axes that follow it.
    if (await page.isChecked("[name=fixedAxes]")) {
      await page.uncheck("[name=fixedAxes]");
    }
    if (await page.isEnabled("[data-action=clear]")) {
      await page.click("[data-action=clear]");
    }
    for (const [change, make] of changes) {
      await make();
      const address = await addressOfBar(page);
      const fresh = await openLab(served, address);
      try {
        const [redrawn, drawn] = [await drawnMarkup(page, "#lab-plot"), await drawnMarkup(fresh.page, "#lab-plot")];
        assert.ok(redrawn === drawn, `${change} (${address}): ${firstDifference(redrawn, drawn)}`);
      } finally {
        await fresh.close();
      }
    }
  });
});

describe("fixed axes and a value far past them", () => {
  test("v = 1e38 or ρ = 1e30 on fixed axes: the curve clipped at the plot's edge with its arrow, every coordinate a number", async () => {
    const { page: lab, problems, close } = await openLab(served, "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01");
    const field = async (name, text) => {
      await lab.focus(`[name=${name}]`);
      await lab.keyboard.press("Control+A");
      await lab.keyboard.type(text);
      await lab.press(`[name=${name}]`, "Tab");
    };
    await lab.check("[name=fixedAxes]");
    for (const [name, value] of [
      ["v", "1e38"],
      ["v", "10"],
      ["rho", "1e30"],
    ]) {
      await field(name, value);
      const drawn = await lab.evaluate(() => {
        const line = document.querySelector("#lab-plot [data-curve]");
        const numbers = [...document.querySelectorAll("#lab-plot svg *")].flatMap((element) =>
          ["points", "x1", "y1", "x2", "y2", "cx", "cy", "x", "y", "d"]
            .map((name) => element.getAttribute(name))
            .filter((text) => text !== null)
            .flatMap((text) => text.match(/-?[\d.]+(e[-+]?\d+)?/gi) ?? []),
        );
        return {
          points: line?.points.numberOfItems ?? 0,
          written: line?.getAttribute("points").split(" ").length ?? 0,
          largest: Math.max(...numbers.map((text) => Math.abs(Number(text)))),
          beyond: document.querySelector("#lab-plot [data-beyond]")?.dataset.beyond ?? null,
        };
      });
      if (value === "10") {
        assert.equal(drawn.beyond, null);
        continue;
      }
      assert.ok(drawn.points > 1 && drawn.points === drawn.written, `${name} = ${value}: ${JSON.stringify(drawn)}`);
      assert.ok(drawn.largest < 1e4, `${name} = ${value}: a coordinate of ${drawn.largest}`);
      assert.ok(drawn.beyond !== null, `${name} = ${value}: no arrow`);
    }
    assert.deepEqual(problems, []);
    await close();
  });
});
