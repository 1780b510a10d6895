// The laboratory in the system's Chromium: its values against the
// transcripts, the address that carries a bar, refusals, the keyboard, the
// phone, the printed page and the screenshots. The bar in motion and the
// accessibility audit have files of their own.

import assert from "node:assert/strict";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  addressOfBar,
  consoleOutput,
  consoleReport,
  drawnMarkup,
  firstDifference,
  openLab,
  phone,
  setTimeSlider,
  shownQuantities,
  shownReadings,
  waitForLab,
} from "./page_lab_support.mjs";
import {
  copperBar,
  fixture,
  openPage,
  outputDir,
  startPageServer,
  transcriptsDir,
  typeLines,
  waitForKeyWait,
} from "./page_support.mjs";

const reportQuantities = ["baseArea", "resistance", "femmax", "capacitance", "distanceToDdpMax", "timeToDdpMax"];

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

function fieldValues(page) {
  return page.$$eval("#controls input[type=text]", (fields) =>
    Object.fromEntries(fields.map((field) => [field.name, field.value])),
  );
}

// What the console quotes of a refused token, byte for byte.
function quoted(token) {
  const kept = [...token.subarray(0, 40)].map((byte) =>
    byte >= 0x20 && byte <= 0x7e ? String.fromCharCode(byte) : "?",
  );
  return kept.join("") + (token.length > 40 ? "..." : "");
}

// The five numbers the console took from a fixture's input: its tokens in
// order, less those its standard error names as refused, each of which
// costs the rest of its line.
function numbersTaken(name) {
  const errPath = path.join(transcriptsDir, `${name}.err`);
  const refused = readdirSync(transcriptsDir).includes(`${name}.err`)
    ? [...readFileSync(errPath, "latin1").matchAll(/^quendravo: "(.*)" non e' un numero valido/gm)].map((m) => m[1])
    : [];
  const read = readFileSync(path.join(transcriptsDir, `${name}.in`));
  // The console skips a byte order mark at the very start of its input.
  const input = read.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])) ? read.subarray(3) : read;
  const numbers = [];
  for (let start = 0; start <= input.length && numbers.length < 5;) {
    const end = input.indexOf(0x0a, start) === -1 ? input.length : input.indexOf(0x0a, start);
    const tokens = input
      .subarray(start, end)
      .toString("latin1")
      .split(/[ \t\r\v\f]+/)
      .filter((token) => token !== "");
    for (const token of tokens) {
      if (refused.length > 0 && quoted(Buffer.from(token, "latin1")) === refused[0]) {
        refused.shift();
        break;
      }
      numbers.push(token);
      if (numbers.length === 5) {
        break;
      }
    }
    start = end + 1;
  }
  return numbers;
}

describe("the laboratory's values are the console's", () => {
  const reported = readdirSync(transcriptsDir)
    .filter((file) => file.endsWith(".out") && fixture(file).includes("L'area di base"))
    .map((file) => file.slice(0, -4));

  test("the fixtures that give five numbers are found", () => {
    assert.ok(reported.length >= 10, `only ${reported.join(", ")}`);
    assert.deepEqual(numbersTaken("units"), ["0.5", "10", "2", "1.7e-8", "0.01"]);
    assert.deepEqual(numbersTaken("byte_order_mark"), ["0.5", "10", "2", "1.7e-8", "0.01"]);
  });

  for (const name of reported) {
    test(`${name}: the link gives the report and the readings of the transcript`, async () => {
      const expected = consoleReport(fixture(`${name}.out`));
      const [B, v, L, rho, r] = numbersTaken(name).map(encodeURIComponent);
      const instants = expected.readings.map((reading) => encodeURIComponent(reading.instant)).join(",");
      const { page, problems, close } = await openLab(served, `B=${B}&v=${v}&L=${L}&rho=${rho}&r=${r}&t=${instants}`);
      // Every value is the fixture's own, none a default left by a refusal.
      assert.equal(await page.locator("#controls [aria-invalid=true]").count(), 0);
      const shown = await shownQuantities(page);
      for (const quantity of reportQuantities) {
        assert.equal(shown[quantity], expected.quantities[quantity], quantity);
      }
      assert.deepEqual(await shownReadings(page), expected.readings);
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test("the time constant is the model's, R C rounded once", async () => {
    for (const [fragment, timeConstant] of [
      ["", "1.50518e-19"],
      ["B=1&v=1&L=1&rho=1&r=1", "8.854e-12"],
    ]) {
      const { page, close } = await openLab(served, fragment === "" ? "B=0.5" : fragment);
      assert.equal((await shownQuantities(page)).timeConstant, timeConstant);
      await close();
    }
  });

  test("a value with no number says why beside the nan or inf, in words, its digits kept in data-value", async () => {
    for (const [key, values] of [
      ["B", ["0", "10", "2", "1.7e-8", "0.01"]],
      ["v", ["0.5", "0", "2", "1.7e-8", "0.01"]],
      ["L", ["0.5", "10", "0", "1.7e-8", "0.01"]],
    ]) {
      const [B, v, L, rho, r] = values;
      const { page, close } = await openLab(served, `B=${B}&v=${v}&L=${L}&rho=${rho}&r=${r}&t=1e-19`);
      const expected = consoleReport(consoleOutput(values, ["1e-19"]));
      const words = `non definito: con ${key} = 0 nessuna carica si separa`;
      for (const quantity of ["capacitance", "distanceToDdpMax", "timeToDdpMax"]) {
        const readout = page.locator(`[data-quantity=${quantity}]`);
        assert.equal(await readout.getAttribute("data-value"), expected.quantities[quantity], `${key} ${quantity}`);
        // In words, and with no unit after them: with L = 0 the model's C, ε₀ A / L, is a division by zero.
        const said = key === "L" && quantity === "capacitance" ? "infinito" : words;
        assert.equal(await page.textContent(`#report dd:has([data-quantity=${quantity}]) .result`), said, key);
      }
      assert.equal(await page.textContent("#lab-readings [data-instant]"), words, key);
      const capacitanceWhy = await page.textContent("#report dd:has([data-quantity=capacitance]) .why");
      const note = await page.textContent("#time-constant-note");
      if (key === "L") {
        assert.match(capacitanceWhy, /Con L = 0 .* divisione per zero/);
        assert.match(note, /τ = ρ ε₀ varrebbe anche qui, ma con L = 0 .* infinita e R è 0: R C è 0 × ∞/);
      } else {
        assert.match(capacitanceWhy, /0 \/ 0/);
        assert.match(
          note,
          new RegExp(`τ = ρ ε₀ varrebbe anche qui, ma con ${key} = 0 la capacità del modello, .*è 0 / 0`),
        );
      }
      assert.doesNotMatch(note + (await page.textContent("#report")), /nan/);
      assert.match(await page.textContent("#lab-plot"), /^Nessuna curva da disegnare: con B, v o L nulli/);
      await close();
    }
    const flat = await openLab(served, "r=0");
    assert.equal((await shownQuantities(flat.page)).resistance, "inf");
    assert.equal(await flat.page.textContent("#report dd:has([data-quantity=resistance]) .result"), "infinito");
    assert.match(await flat.page.textContent("#lab-plot"), /^Nessuna curva da disegnare: .* non hanno valore\.$/);
    assert.match(await flat.page.textContent("#report dd:has([data-quantity=resistance]) .why"), /divisione per zero/);
    await flat.close();
  });

  test("a slider dragged: the rows on screen follow each move, the others catch up at rest and on release", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5", { viewport: { width: 1200, height: 900 } });
    const expectedFor = (rho) => consoleReport(consoleOutput(["0.5", "10", "2", rho, "0.01"], [])).quantities;
    // One move of ρ's slider (which changes the times at the report's foot), as a drag makes it (input, with no change until it is let go), and the
    // report as the same task leaves it.
    const move = (step, release) =>
      page.evaluate(
        ([by, letGo]) => {
          const slider = document.querySelector("#field-rho + input[type=range]");
          slider.value = String(Number(slider.value) + by);
          slider.dispatchEvent(new Event("input", { bubbles: true }));
          if (letGo) {
            slider.dispatchEvent(new Event("change", { bubbles: true }));
          }
          const rows = [...document.querySelectorAll("#report [data-quantity]")].map((value) => {
            const box = value.getBoundingClientRect();
            return { key: value.dataset.quantity, text: value.textContent, onScreen: box.bottom <= innerHeight };
          });
          return { rho: document.querySelector("[name=rho]").value, rows };
        },
        [step, release],
      );
    const dragged = await move(1, false);
    const expected = expectedFor(dragged.rho);
    const onScreen = dragged.rows.filter((row) => row.onScreen && row.key in expected);
    assert.ok(onScreen.length >= 1 && onScreen.length < dragged.rows.length, JSON.stringify(dragged.rows));
    for (const row of onScreen) {
      assert.equal(row.text, expected[row.key], row.key);
    }
    // At rest, with the slider still held.
    await page.waitForFunction(
      (text) => document.querySelector("[data-quantity=timeToDdpMax]").textContent === text,
      expected.timeToDdpMax,
    );
    const atRest = await shownQuantities(page);
    for (const quantity of reportQuantities) {
      assert.equal(atRest[quantity], expected[quantity], quantity);
    }

    const released = await move(1, true);
    const expectedReleased = expectedFor(released.rho);
    for (const row of released.rows.filter((each) => each.key in expectedReleased)) {
      assert.equal(row.text, expectedReleased[row.key], `${row.key} on release`);
    }
    assert.deepEqual(problems, []);
    await close();
  });
});

// Everything the laboratory shows of its bar, as text to compare: the
// controls, the curve, the readings, the picture and its readouts, the
// report, the printed texts and the data out.
async function everyPart(page) {
  const drawn = {};
  for (const selector of [
    "#controls",
    "#lab-plot",
    "#lab-readings",
    "#motion-picture",
    ".readouts",
    "#report",
    "#time-constant-note",
  ]) {
    drawn[selector] = await drawnMarkup(page, selector);
  }
  for (const selector of [
    "#motion-state",
    "#curve-description",
    "#motion-ends",
    "#motion-note",
    "#motion-slowdown",
    "#print-values",
    "#print-link",
  ]) {
    drawn[selector] = await page.textContent(selector);
  }
  drawn.fields = await fieldValues(page);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("[data-action=csv]")]);
  drawn.data = readFileSync(await download.path(), "utf8");
  return drawn;
}

describe("a drag leaves nothing behind", () => {
  // A slider dragged one move a frame, as a person drags it, then left to
  // rest, held or let go: within two seconds (the curve's description waits 700 ms), every part of the page is what a
  // page opened afresh on the bar it ends on shows.
  const drags = [
    { input: "rho", moves: 14, letGo: false },
    { input: "L", moves: 9, letGo: true },
    { input: "B", moves: 6, letGo: false },
  ];
  for (const { input, moves, letGo } of drags) {
    test(`${input}'s slider dragged ${moves} stops and ${letGo ? "let go" : "held"}: the page as one opened on its bar`, async () => {
      const viewport = { viewport: { width: 1200, height: 900 } };
      const fragment = "B=0.5&t=1e-19,3e-19,1";
      const dragged = await openLab(served, fragment, viewport);
      await dragged.page.evaluate(
        async ([key, count, release]) => {
          const slider = document.querySelector(`#field-${key} + input[type=range]`);
          for (let i = 0; i < count; ++i) {
            await new Promise((resolve) => requestAnimationFrame(resolve));
            slider.value = String(Number(slider.value) - 1);
            slider.dispatchEvent(new Event("input", { bubbles: true }));
          }
          if (release) {
            slider.dispatchEvent(new Event("change", { bubbles: true }));
          }
        },
        [input, moves, letGo],
      );
      const address = await addressOfBar(dragged.page);
      assert.notEqual(address, fragment);
      const fresh = await openLab(served, address, viewport);
      // A fresh page too describes its curve a moment after it is drawn.
      await fresh.page.waitForFunction(() => document.getElementById("curve-description").textContent !== "");
      const wanted = await everyPart(fresh.page);
      let shown = await everyPart(dragged.page);
      for (const start = Date.now(); Date.now() - start < 2000 && JSON.stringify(shown) !== JSON.stringify(wanted);) {
        shown = await everyPart(dragged.page);
      }
      for (const part of Object.keys(wanted)) {
        const [a, b] = [String(shown[part]), String(wanted[part])];
        assert.ok(a === b, `${part}: ${firstDifference(a, b)}`);
      }
      assert.deepEqual([...dragged.problems, ...fresh.problems], []);
      await fresh.close();
      await dragged.close();
    });
  }
});

describe("the laboratory honest about its model", () => {
  test("a value outside physical sense is taken as the console takes it, with one line beside its field", async () => {
    for (const [values, warned] of [
      [["0.5", "10", "2", "1.7e-8", "0.01"], {}],
      [["0.5", "10", "-2", "-1.7e-8", "0"], { L: /lunghezza nulla o negativa/, rho: /resistività nulla/, r: /raggio/ }],
      [["0.5", "3e8", "0", "1e-9", "0.01"], { v: /velocità della luce/, L: /lunghezza/, rho: /Nessun conduttore/ }],
      [["0.5", "-299792458", "2", "1.59e-8", "0.01"], { v: /velocità della luce/ }],
    ]) {
      const [B, v, L, rho, r] = values;
      const { page, problems, close } = await openLab(served, `B=${B}&v=${v}&L=${L}&rho=${rho}&r=${r}`);
      const warnings = await page.$$eval("[data-warning-for]", (lines) =>
        Object.fromEntries(
          lines.filter((line) => line.textContent !== "").map((line) => [line.dataset.warningFor, line.textContent]),
        ),
      );
      assert.deepEqual(Object.keys(warnings).sort(), Object.keys(warned).sort(), values.join(" "));
      for (const [key, pattern] of Object.entries(warned)) {
        assert.match(warnings[key], pattern);
        assert.match(warnings[key], /il valore è usato lo stesso, come alla console\.$/);
      }
      // Taken all the same: the report is the console's.
      const expected = consoleReport(consoleOutput(values, [])).quantities;
      const shown = await shownQuantities(page);
      for (const quantity of reportQuantities) {
        assert.equal(shown[quantity], expected[quantity], `${values.join(" ")}: ${quantity}`);
      }
      assert.equal(await page.locator("#controls [aria-invalid=true]").count(), 0);
      assert.deepEqual(problems, []);
      await close();
    }
  });

  test("the model's limits in the report and the guide; a negative factor in brackets; reached is 4.6 τ", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5&v=-0.8&L=2&rho=1.7e-8&r=0.01");
    const limits = await page.textContent("#report [data-note=model-limits]");
    assert.match(limits, /condensatore piano, con il campo solo dentro la sbarra/);
    assert.match(limits, /molto più grande: la carica reale è più lenta/);
    assert.match(limits, /rilassamento della carica.*tempo tra due urti/);
    const femmax = await page.$eval("#report dd:has([data-quantity=femmax])", (row) =>
      row.innerText.replace(/\s+/g, ""),
    );
    assert.match(femmax, /=2×\(−0\.8\)×0\.5=/);
    const reached = await page.textContent("#report dd:has([data-quantity=timeToDdpMax]) .mark-reading");
    assert.match(
      reached,
      /per convenzione, la si considera raggiunta\. La colonna «pari a femmax nel calcolo» .* verso 17 τ/,
    );
    assert.equal(await page.textContent("#lab-readings thead th:last-child"), "pari a femmax nel calcolo");
    await page.click("[data-action=guide]");
    const guide = await page.textContent("#guide [data-note=model-limits]");
    assert.match(guide, /condensatore piano.*molto più grande: la carica reale è più lenta/);
    assert.match(guide, /tempo di rilassamento della carica.*circa 10⁻¹⁴ s.*smette di valere/);
    assert.match(await page.textContent("#guide"), /«Raggiunta» ha un solo significato: .*4\.6 τ.*99 %/);
    assert.deepEqual(problems, []);
    await close();
  });

  test("hidden results leave the formulas, no value and no lone =, and say where they were", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=1e-19");
    await page.click("[data-action=hide-results]");
    const seen = await page.$eval("#view-lab", (view) => view.innerText);
    for (const part of ["#report", "#time-constant-note", ".readouts", ".lab-curve"]) {
      // The 4.6 of t = 4.6 R C is the formula's own.
      const text = await page.$eval(part, (element) =>
        element.innerText.replace(/\s+/g, " ").replace("= 4.6 ⁢", "= ⁢"),
      );
      assert.doesNotMatch(text, /=\s*[-−(]?\d/, part);
      assert.doesNotMatch(text, /=\s*(risultati|$|\(|:)/, part);
      assert.match(text, /risultati nascosti/, part);
    }
    // The formulas stay; E, the slowdown and the strip's time go.
    const formulas = await page.$$eval("#report .formula", (shown) =>
      shown.map((formula) => formula.checkVisibility() && formula.textContent.replace(/\u2062/g, "")),
    );
    assert.deepEqual(formulas, ["A=πr2", "R=ρLA", "femmax=LvB", "C=EAε0femmax", "d=vt", "t=4.6RC", "τ=RC"]);
    assert.doesNotMatch(seen, /V\/m|volte più lentamente|\d V\b/);
    const strip = () => page.$eval("#motion-scales", (scales) => scales.innerText);
    assert.match(await strip(), /^S ∝ t: la striscia intera a t \(risultati nascosti\)\. La lunghezza/);
    await page.click("[data-action=hide-results]");
    assert.match(await page.$eval("#report", (report) => report.innerText), /= 10 V/);
    assert.match(await strip(), /^S ∝ t: la striscia intera a t = 7\.61621e-19 s\. La lunghezza/);
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("the address carries the bar", () => {
  test("values set by fields, a slider and a material come back in a fresh browser", async () => {
    const { page, context, problems, close } = await openPage(served);
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: served.origin });
    await page.click("#tab-lab");
    await waitForLab(page);
    await page.fill("[name=B]", "+0.25");
    await page.press("[name=B]", "Enter");
    await page.fill("[name=L]", "3.50");
    await page.press("[name=L]", "Tab");
    await page.selectOption("#material", "2.65e-8");
    await page.focus("#field-r + input[type=range]");
    await page.keyboard.press("ArrowRight");
    await page.fill("#instant", "2e-19");
    await page.press("#instant", "Enter");
    await page.click("#lab-plot svg", { position: { x: 200, y: 100 } });
    await page.click("#copy-link");
    await page.waitForFunction(() => document.getElementById("copy-status").textContent !== "");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, page.url());
    const fragment = new URL(copied).hash;
    assert.match(fragment, /^#B=%2B0\.25&v=10&L=3\.50&rho=2\.65e-08&r=0\.02&t=2e-19,[^,&]+$/);
    const values = await fieldValues(page);
    const quantities = await shownQuantities(page);
    const readings = await shownReadings(page);
    assert.equal(readings.length, 2);
    // The instant picked on the curve reads back as itself.
    assert.equal(decodeURIComponent(fragment.split(",")[1]), readings[1].instant);
    assert.deepEqual(problems, []);
    await close();

    const again = await openLab(served, fragment.slice(1));
    assert.deepEqual(await fieldValues(again.page), values);
    assert.deepEqual(await shownQuantities(again.page), quantities);
    assert.deepEqual(await shownReadings(again.page), readings);
    await again.close();
  });

  test("a refused value stays on the copper bar's and shows the console's own refusal", async () => {
    const { page, problems, close } = await openLab(served, "B=0,5&rho=1,7e-8&r=abc&t=1e-19,x1");
    const refusal = (key) => page.textContent(`#refusal-${key}`);
    // The very line the console writes for it on standard error.
    assert.equal(
      await refusal("rho"),
      fixture("decimal_comma.err")
        .split("\n")
        .find((line) => line.includes("1,7e-8")),
    );
    assert.match(await refusal("B"), /^quendravo: "0,5" non e' un numero valido.*, forse 0\.5\?$/);
    assert.match(await refusal("r"), /^quendravo: "abc" non e' un numero valido/);
    for (const key of ["B", "rho", "r"]) {
      assert.equal(await page.getAttribute(`[name=${key}]`, "aria-invalid"), "true", key);
      assert.equal(await page.getAttribute(`[name=${key}]`, "aria-describedby"), `refusal-${key} warning-${key}`);
    }
    assert.deepEqual(await fieldValues(page), { B: "0.5", v: "10", L: "2", rho: "1.7e-8", r: "0.01" });
    assert.equal((await shownQuantities(page)).femmax, "10");
    assert.deepEqual(
      (await shownReadings(page)).map((reading) => reading.instant),
      ["1e-19"],
    );
    assert.match(await page.textContent("#instant-refusal"), /"x1"/);
    // A refused value typed later leaves the one in force.
    await page.fill("[name=v]", "20 m/s");
    await page.press("[name=v]", "Enter");
    assert.equal((await shownQuantities(page)).femmax, "10");
    assert.equal(await page.getAttribute("[name=v]", "aria-invalid"), "true");
    assert.deepEqual(problems, []);
    await close();
  });

  test("the dialogue's report opens in the laboratory with its instants", async () => {
    const { page, close } = await openPage(served);
    await typeLines(page, [...copperBar, "s", "3e-19", "s", "1", "n"]);
    await waitForKeyWait(page);
    await page.keyboard.press("x");
    await page.click("#to-lab");
    await waitForLab(page);
    assert.deepEqual(await fieldValues(page), { B: "0.5", v: "10", L: "2", rho: "1.7e-08", r: "0.01" });
    assert.deepEqual(await shownReadings(page), [
      { instant: "3e-19", clamped: "false", ddp: "8.6373" },
      { instant: "1", clamped: "true", ddp: "10" },
    ]);
    await close();
  });
});

describe("the laboratory by keyboard", () => {
  test("every control is reached and works, its focus visible; the slider says its value", async () => {
    const { page, close } = await openPage(served);
    await page.focus("#tab-dialogue");
    await page.keyboard.press("ArrowRight");
    await waitForLab(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "tab-lab");
    const reached = new Set();
    for (let i = 0; i < 40; ++i) {
      await page.keyboard.press("Tab");
      const focused = await page.evaluate(() => {
        const element = document.activeElement;
        if (element === document.body) {
          return null;
        }
        const style = getComputedStyle(element);
        return {
          name: element.name || element.id || element.getAttribute("aria-label") || element.textContent,
          visible: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2,
        };
      });
      if (focused === null) {
        break; // past the last control
      }
      assert.ok(focused.visible, `the focus on ${focused.name} is visible`);
      reached.add(focused.name);
    }
    for (const name of [
      "B",
      "v",
      "L",
      "rho",
      "r",
      "t",
      "material",
      "copy-link",
      "Inverti il verso di B",
      "Campo magnetico B, scala logaritmica",
      "Raggio r, scala logaritmica",
    ]) {
      assert.ok(reached.has(name), `${name} is reached`);
    }

    const slider = "#field-B + input[type=range]";
    await page.focus(slider);
    await page.keyboard.press("ArrowRight");
    const stepped = await page.inputValue("[name=B]");
    assert.equal(await page.getAttribute(slider, "aria-valuetext"), `${stepped} T`);
    await page.keyboard.press("PageDown");
    const decadeDown = await page.inputValue("[name=B]");
    assert.equal(Number(decadeDown) * 10, Number(stepped));
    assert.equal(await page.getAttribute(slider, "aria-valuetext"), `${decadeDown} T`);

    // Typed and left, typed and entered.
    await page.focus("[name=B]");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("0.8");
    await page.keyboard.press("Tab");
    assert.equal((await shownQuantities(page)).femmax, "16");
    await page.focus("[name=v]");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("20");
    await page.keyboard.press("Enter");
    assert.equal((await shownQuantities(page)).femmax, "32");
    await page.focus("#field-v ~ .reverse");
    await page.keyboard.press("Enter");
    assert.equal((await shownQuantities(page)).femmax, "-32");
    await close();
  });
});

describe("the laboratory on a phone and on paper", () => {
  test("on a phone the curve is on screen, nothing runs sideways, labels are 12 px or more", async () => {
    const { page, close } = await openLab(served, "B=0.5&t=3e-19", phone);
    const layout = await page.evaluate(() => {
      const picture = document.querySelector("#lab-plot svg");
      const box = picture.getBoundingClientRect();
      const scale = box.width / picture.viewBox.baseVal.width;
      const sizes = [...picture.querySelectorAll("text")].map(
        (text) => parseFloat(getComputedStyle(text).fontSize) * scale,
      );
      return {
        bottom: box.bottom,
        width: box.width,
        pageWidth: document.documentElement.scrollWidth,
        smallest: Math.min(...sizes),
      };
    });
    assert.ok(layout.bottom <= 844, `the curve ends at ${layout.bottom} px`);
    assert.ok(layout.width > 300, `the curve is ${layout.width} px wide`);
    assert.ok(layout.pageWidth <= 390, `the page is ${layout.pageWidth} px wide`);
    assert.ok(layout.smallest >= 12, `an axis label is ${layout.smallest} px`);
    await page.screenshot({ path: path.join(outputDir, "lab_phone.png"), fullPage: true });
    // The picture at about one time constant: 198 of the slider's 1000 steps for this bar.
    await setTimeSlider(page, 198);
    await (await page.$(".lab-motion")).screenshot({ path: path.join(outputDir, "motion_phone.png") });
    await close();
  });

  test("the laboratory prints on one A4 page, without its controls", async () => {
    const { page, close } = await openLab(served, "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=1e-19,3e-19,1");
    await page.setViewportSize({ width: 1200, height: 900 });
    await page.screenshot({ path: path.join(outputDir, "lab.png"), fullPage: true });
    const pdf = await page.pdf({ format: "A4", printBackground: true });
    writeFileSync(path.join(outputDir, "lab.pdf"), pdf);
    const pages = pdf.toString("latin1").match(/\/Type\s*\/Page(?!s)/g) ?? [];
    assert.equal(pages.length, 1);
    await page.emulateMedia({ media: "print" });
    const shown = await page.evaluate(() =>
      ["#controls", "#lab-plot svg", "#report", "#lab-readings", "#print-values"].map(
        (selector) => document.querySelector(selector).getBoundingClientRect().height > 0,
      ),
    );
    assert.deepEqual(shown, [false, true, true, true, true]);
    assert.match(await page.textContent("#print-values"), /Campo magnetico B = 0\.5 T/);
    await close();
  });
});
