// What the laboratory's tests share: the laboratory opened on a link, what
// it shows, the console's own reading to compare with, the picture's marks
// and its time slider; and, for the exercises, the teacher's form filled.

import { execFileSync } from "node:child_process";
import path from "node:path";

import { openPage, pageDir } from "./page_support.mjs";

export const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

export function labAddress(served, fragment) {
  return `${served.origin}/#${fragment}`;
}

export async function openLab(served, fragment, contextOptions = {}) {
  const opened = await openPage(served, labAddress(served, fragment), contextOptions);
  await waitForLab(opened.page);
  return opened;
}

export function waitForLab(page) {
  return page.waitForFunction(() => {
    const view = document.getElementById("view-lab");
    const femmax = document.querySelector("[data-quantity=femmax]");
    const time = document.querySelector("[data-quantity=time]");
    return !view.hidden && femmax.textContent !== "" && time.textContent !== "";
  });
}

// Each readout's digits, as the program wrote them: its data-value (a value without meaning is
// shown in words).
export function shownQuantities(page) {
  return page.$$eval("[data-quantity]", (elements) =>
    Object.fromEntries(elements.map((element) => [element.dataset.quantity, element.dataset.value])),
  );
}

export function shownReadings(page) {
  return page.$$eval("#view-lab [data-instant]", (elements) =>
    elements.map((element) => ({
      instant: element.dataset.instant,
      clamped: element.dataset.clamped,
      ddp: element.dataset.value,
    })),
  );
}

// What the console program writes for five values and the instants asked:
// quendravo.js, the program itself under node, beside the page it was built
// with.
export function consoleOutput(values, instants) {
  const program = path.join(path.resolve(pageDir), "..", "quendravo.js");
  const asked = instants.map((instant) => `s\n${instant}\n`).join("");
  return execFileSync(process.execPath, [program], { input: `${values.join(" ")}\n${asked}n\n` }).toString();
}

// The console program's reading at an instant.
export function consoleReading(bar, instant) {
  return consoleOutput(bar, [instant]).match(/la ddp vale (\S+) V/)[1];
}

// The report and the readings as the console wrote them.
export function consoleReport(output) {
  const one = (pattern) => output.match(pattern)[1];
  return {
    quantities: {
      baseArea: one(/L'area di base della sbarra vale (\S+) metri quadri/),
      resistance: one(/La resistenza della barra e' pari a: (\S+) Ohm/),
      femmax: one(/La femmax e' pari a: (\S+) V/),
      capacitance: one(/La capacita' della sbarra e' pari a: (\S+) F/),
      distanceToDdpMax: one(/deve percorrere (\S+)\n/),
      timeToDdpMax: one(/metri in (\S+) secondi/),
    },
    // The clamped form stands one line closer to its prompt.
    readings: [...output.matchAll(/ddp: (\n+)Dopo (\S+) sec\. la ddp vale (\S+) V/g)].map((m) => ({
      instant: m[2],
      clamped: String(m[1].length === 1),
      ddp: m[3],
    })),
  };
}

export function chargeMarks(page) {
  return page.$$eval("[data-charge]", (marks) =>
    marks.map((mark) => ({ sign: mark.dataset.charge, y: Number(mark.getAttribute("y")) })),
  );
}

// What an element draws, as text to compare: its elements, their
// attributes in any order (a clipping's numbered id aside), and their texts.
export function drawnMarkup(page, selector) {
  return page.$eval(selector, (drawing) => {
    const written = (node) =>
      node instanceof Text
        ? node.data
        : `<${node.localName} ${[...node.attributes]
            .map(({ name, value }) => `${name}="${value.replace(/plot-area-\d+/g, "plot-area")}"`)
            .sort()
            .join(" ")}>${[...node.childNodes].map(written).join("")}</${node.localName}>`;
    return written(drawing);
  });
}

// Where two drawings' texts first differ, with a little of each around it.
export function firstDifference(redrawn, drawn) {
  const at = [...drawn].findIndex((character, i) => character !== redrawn[i]);
  const around = (text) => text.slice(Math.max(0, at - 80), at + 80);
  return `redrawn …${around(redrawn)}… afresh …${around(drawn)}…`;
}

// The address of the bar the laboratory shows, once the page has written
// it: a moment after the bar's last change.
export async function addressOfBar(page) {
  const names = ["B", "v", "L", "rho", "r"];
  const values = await Promise.all(names.map((name) => page.inputValue(`[name=${name}]`)));
  const wanted = names.map((name, i) => `${name}=${values[i]}`);
  const instants = await page.$$eval("#lab-readings [data-instant]", (cells) =>
    cells.map((cell) => cell.dataset.instant),
  );
  await page.waitForFunction(
    ([pieces, asked]) => {
      const address = decodeURIComponent(location.hash);
      const readings = asked.length === 0 ? !address.includes("t=") : address.includes(`t=${asked.join(",")}`);
      return readings && pieces.every((piece) => address.includes(piece));
    },
    [wanted, instants],
  );
  return page.evaluate(() => location.hash.slice(1));
}

export async function setTimeSlider(page, position) {
  await page.$eval(
    "[name=time]",
    (slider, value) => {
      slider.value = String(value);
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    },
    position,
  );
}

// The teacher's form filled, once the module has handed the materials over:
// the questions named checked (every one when none is named) beside those
// checked already, the instants, the number of variants, the class code and
// the signs that may be reversed ("B", "v").
export async function fillClassForm(page, { check = [], instants = "", variants, code, reversible = [] }) {
  await page.click("#tab-exercises");
  await page.waitForFunction(() => document.querySelectorAll("[name=material] option").length > 1);
  if (check.length === 0) {
    for (const box of await page.$$("[name=ask]")) {
      await box.check();
    }
  }
  for (const key of check) {
    await page.check(`[name=ask][value=${key}]`);
  }
  await page.fill("[name=askInstants]", instants);
  await page.fill("[name=variants]", String(variants));
  await page.fill("[name=classCode]", code);
  for (const sign of reversible) {
    await page.check(`[name=reverse][value=${sign}]`);
  }
}
