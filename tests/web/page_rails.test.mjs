// The bar on rails in the laboratory: its hooks and the program's values,
// the current's arrows and the braking force in the four cases of the signs
// of B and v, the energy's parts adding to the kinetic energy it was let go
// with, the link there and back, the isolated bar left as it was, and the
// accessibility audit.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import { fillClassForm, openLab, waitForLab } from "./page_lab_support.mjs";
import { axeViolations, openPage, startPageServer } from "./page_support.mjs";

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

const copper = "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01";

/** The bar on rails, shown, from a link. */
async function openRails(fragment, options = {}) {
  const opened = await openLab(served, fragment, options);
  await opened.page.waitForFunction(() => document.querySelector("#lab-rails [data-quantity=current]")?.textContent);
  return opened;
}

function railsQuantities(page) {
  return page.$$eval("#lab-rails [data-quantity]", (elements) =>
    Object.fromEntries(elements.map((element) => [element.dataset.quantity, element.textContent])),
  );
}

function arrows(page) {
  return page.$$eval("#lab-rails [data-current-arrow]", (elements) => elements.map((e) => e.dataset.direction));
}

async function setRailsTime(page, share) {
  await page.$eval(
    "#rails-time",
    (slider, value) => {
      slider.value = String(value);
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    },
    Math.round(share * 1000),
  );
}

describe("the bar on rails", () => {
  test("let go: the hooks hold the program's values, worked by hand for the copper bar and R_ext = 1 Ω", async () => {
    const { page, problems, close } = await openRails(`circuito=lasciata&${copper}&Rext=1`);
    assert.equal(await page.isChecked("[data-action=circuit][data-regime=letGo]"), true);
    assert.equal(await page.isVisible("#lab-rails"), true);
    assert.equal(await page.isVisible(".lab-curve"), false);
    // m = d π r² L = 8960 × π × 10⁻⁴ × 2; R_tot = 1 + ρ L / A; I = B L v0 / R_tot; τ_m = m R_tot / (B L)²;
    // d = v0 τ_m; q = m v0 / (B L); heat = ½ m v0²; v_t = F0 R_tot / (B L)² with F0 = 1 N.
    assert.deepEqual(await railsQuantities(page), {
      mass: "5.62973",
      mechanicalTime: "5.63034",
      terminalSpeed: "1.00011",
      current: "9.99892",
      brakingForce: "-9.99892",
      power: "99.9892",
      resistorVoltage: "9.99892",
      stoppingDistance: "56.3034",
      charge: "56.2973",
      heat: "281.487",
    });
    for (const curve of ["speed", "current"]) {
      assert.equal(await page.locator(`[data-curve=${curve}] svg polyline`).count(), 1, curve);
    }
    // The mechanical time marked with its meaning.
    assert.match(await page.textContent("[data-curve=speed]"), /63 % del percorso/);
    assert.match(await page.textContent("#lab-rails .lenz"), /la corrente si oppone alla variazione del flusso/i);
    // The report's formulas with the values put in, as the isolated bar's.
    const report = await page.textContent("#lab-rails .rails-report");
    assert.ok(report.includes("8960×0.000314159×2 = 5.62973 kg"), report);
    assert.ok(report.includes("−0.5×9.99892×2 = -9.99892 N"), report);
    assert.deepEqual(problems, []);
    await close();
  });

  test("the current's arrows by Lenz's law and the braking force against v, in the four cases of the signs", async () => {
    const { page, problems, close } = await openRails(`circuito=spinta&${copper}`);
    const cases = [
      ["0.5", "10", "anticlockwise", "left"],
      ["-0.5", "10", "clockwise", "left"],
      ["0.5", "-10", "clockwise", "right"],
      ["-0.5", "-10", "anticlockwise", "right"],
    ];
    for (const [B, v, sense, force] of cases) {
      await page.fill("[name=B]", B);
      await page.fill("[name=v]", v);
      await page.waitForFunction(
        ([want]) => document.querySelector("#lab-rails [data-current-arrow]")?.dataset.direction === want,
        [sense],
      );
      const drawn = await arrows(page);
      assert.equal(drawn.length, 4, `B=${B} v=${v}`);
      assert.ok(
        drawn.every((direction) => direction === sense),
        `B=${B} v=${v}: ${drawn}`,
      );
      assert.equal(await page.getAttribute("[data-force=braking]", "data-direction"), force, `B=${B} v=${v}`);
    }
    // No field, no current: no arrows and no force.
    await page.fill("[name=B]", "0");
    await page.waitForFunction(() => document.querySelectorAll("#lab-rails [data-current-arrow]").length === 0);
    assert.equal(await page.getAttribute("[data-force=braking]", "data-direction"), "none");
    assert.deepEqual(problems, []);
    await close();
  });

  test("let go, the kinetic energy and the heat in R_ext and in the bar add to ½ m v0² at every time", async () => {
    const { page, problems, close } = await openRails(`circuito=lasciata&${copper}&Rext=1e-4`);
    const total = Number(await page.textContent("#lab-rails [data-quantity=heat]"));
    const seen = [];
    for (const share of [0, 0.2, 0.5, 1]) {
      await setRailsTime(page, share);
      await page.waitForFunction(
        (wanted) => document.querySelector("[data-reading=time]").textContent !== wanted,
        seen.at(-1) ?? "",
      );
      const parts = await page.$$eval("#lab-rails [data-energy] .value", (values) =>
        values.map((value) => Number(value.textContent)),
      );
      assert.equal(parts.length, 3);
      const sum = parts.reduce((a, b) => a + b, 0);
      assert.ok(Math.abs(sum - total) <= total * 1e-5, `at ${share}: ${parts} against ${total}`);
      seen.push(await page.textContent("[data-reading=time]"));
    }
    // At the start all is kinetic; by 5 τ_m nearly all is heat, shared as R_ext to R.
    const [kinetic, heatResistor, heatBar] = await page.$$eval("#lab-rails [data-energy] .value", (values) =>
      values.map((value) => Number(value.textContent)),
    );
    assert.ok(kinetic < total * 0.001);
    const resistance = (1.7e-8 * 2) / (Math.PI * 1e-4);
    assert.ok(Math.abs(heatResistor / heatBar - 1e-4 / resistance) < 1e-3);
    assert.deepEqual(problems, []);
    await close();
  });

  test("the link carries the regime, R_ext and F0 there and back; the isolated bar's link has none of them", async () => {
    const { page, problems, close } = await openRails(`circuito=tirata&${copper}&Rext=2&F0=3`);
    assert.deepEqual([await page.inputValue("[name=Rext]"), await page.inputValue("[name=F0]")], ["2", "3"]);
    assert.equal(await page.isVisible("[name=F0]"), true);
    await page.fill("[name=Rext]", "4");
    await page.waitForFunction(() => decodeURIComponent(location.hash).includes("Rext=4"));
    const address = await page.evaluate(() => location.hash.slice(1));
    assert.match(address, /^circuito=tirata&/);
    assert.match(address, /F0=3/);
    const shown = await railsQuantities(page);
    const again = await openRails(address);
    assert.deepEqual(await railsQuantities(again.page), shown);
    assert.equal(await again.page.isChecked("[data-action=circuit][data-regime=pulled]"), true);
    await again.close();
    // Pushed, the pull is no part of the bar, nor of its link.
    await page.check("[data-action=circuit][data-regime=pushed]");
    await page.waitForFunction(() => location.hash.startsWith("#circuito=spinta&"));
    assert.equal(await page.isVisible("[name=F0]"), false);
    assert.doesNotMatch(await page.evaluate(() => location.hash), /F0=/);
    // Back to the isolated bar: its link and its views as they were.
    await page.check("[data-action=circuit][data-regime=isolated]");
    await page.waitForFunction(() => !location.hash.includes("circuito"));
    assert.doesNotMatch(await page.evaluate(() => location.hash), /Rext|F0/);
    assert.equal(await page.isVisible("#lab-rails"), false);
    assert.equal(await page.isVisible(".lab-curve"), true);
    assert.equal(await page.isVisible("[name=Rext]"), false);
    assert.deepEqual(problems, []);
    await close();
  });

  test("the report writes a negative value put into a formula between brackets, with a true minus", async () => {
    const { page, problems, close } = await openRails("circuito=tirata&B=-0.5&v=10&L=2&rho=1.7e-8&r=0.01&Rext=1&F0=-3");
    const formulas = () => page.$$eval("#lab-rails .formula", (all) => all.map((formula) => formula.textContent));
    const written = await formulas();
    // F = −B I L with B = −0.5: "−(−0.5) × 3 × 2", never "−-0.5"; emf = B L vₜ: "2 × (−3.00032)".
    assert.ok(
      written.some((text) => text.includes("−(−0.5)×3×2")),
      written.join("\n"),
    );
    assert.ok(
      written.some((text) => text.includes("×(−3.00032)")),
      written.join("\n"),
    );
    // No ASCII minus as a sign after an operator or a bracket (an exponent's, as in 1.7e-08, is the program's).
    assert.deepEqual(
      written.filter((text) => /[−×+(]-/.test(text)),
      [],
    );
    // A sign changed rewrites the brackets: B positive again, none stays.
    await page.fill("[name=B]", "0.5");
    await page.waitForFunction(() =>
      [...document.querySelectorAll("#lab-rails .formula")].some((formula) => formula.textContent.includes("−0.5×")),
    );
    assert.deepEqual(
      (await formulas()).filter((text) => text.includes("(−0.5)")),
      [],
    );
    assert.deepEqual(problems, []);
    await close();
  });

  test("the report writes the charge q and the heat Q, and names the speed a let-go quantity is reckoned from", async () => {
    const { page, problems, close } = await openRails(`circuito=spinta&${copper}&Rext=1&F0=1`);
    const rows = () =>
      page.$$eval("#lab-rails .rails-report [data-rails-quantity]", (values) =>
        Object.fromEntries(
          values.map((value) => {
            const detail = value.closest("dd");
            const formula = detail.querySelector(".formula").textContent;
            return [value.dataset.railsQuantity, { name: detail.previousElementSibling.textContent, formula }];
          }),
        ),
      );
    const regimes = [
      ["pushed", ", se lasciata andare a v"],
      ["letGo", ", lasciata andare a v₀"],
      ["pulled", ", se lasciata andare a vₜ"],
    ];
    for (const [regime, said] of regimes) {
      await page.check(`[data-action=circuit][data-regime=${regime}]`);
      await page.waitForFunction(
        (ending) =>
          document
            .querySelector("#lab-rails [data-rails-quantity=charge]")
            ?.closest("dd")
            .previousElementSibling.textContent.endsWith(ending),
        said,
      );
      const shown = await rows();
      for (const key of ["stoppingDistance", "charge", "heat"]) {
        assert.ok(shown[key].name.endsWith(said), `${regime}: ${shown[key].name}`);
      }
      assert.equal(shown.mass.name, "Massa");
      assert.match(shown.charge.formula, /^q=/, regime);
      assert.match(shown.heat.formula, /^Q=/, regime);
      assert.match(shown.heatResistor.formula, /^Qext=Q/, regime);
      assert.match(shown.heatBar.formula, /^QR=Q/, regime);
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("a link without circuito opens the isolated bar, its choice checked", async () => {
    const { page, close } = await openLab(served, copper);
    await waitForLab(page);
    assert.equal(await page.isChecked("[data-action=circuit][data-regime=isolated]"), true);
    assert.equal(await page.isVisible("#lab-rails"), false);
    await close();
  });

  test("Tab follows the reading order: the tabs, the values with R_ext and F0, the choice, the picture, the readings", async () => {
    const screens = [
      ["a laptop", { viewport: { width: 1366, height: 768 } }, ""],
      ["a projector", { viewport: { width: 1280, height: 720 } }, "&proiettore=1"],
    ];
    for (const [name, options, key] of screens) {
      const { page, close } = await openRails(`circuito=tirata&${copper}&Rext=1&F0=2${key}`, options);
      await page.focus("#tab-lab");
      const parts = [];
      for (let stop = 0; stop < 60 && parts.filter((part) => part === "page").length < 2; ++stop) {
        await page.keyboard.press("Tab");
        const part = await page.evaluate(() => {
          const focused = document.activeElement;
          const within = (selector) => focused.closest(selector) !== null;
          if (!within("#view-lab")) {
            return "page";
          }
          if (within(".lab-controls")) {
            return focused.closest("[data-control]")?.dataset.control ?? "values";
          }
          if (within(".lab-circuit")) {
            return "circuit";
          }
          if (within("#lab-rails .motion-controls")) {
            return "picture";
          }
          return within("#lab-rails .instant-entry") ? "readings" : `elsewhere: ${focused.outerHTML.slice(0, 60)}`;
        });
        if (parts.at(-1) !== part) {
          parts.push(part);
        }
      }
      assert.deepEqual(
        parts,
        ["page", "B", "v", "L", "rho", "r", "Rext", "F0", "values", "circuit", "picture", "readings", "page"],
        name,
      );
      await close();
    }
  });

  test("the accessibility audit, in both schemes and on the projector: no violation", async () => {
    for (const options of [{}, { colorScheme: "dark" }]) {
      for (const fragment of [`circuito=lasciata&${copper}&t=1,2`, `circuito=tirata&${copper}&proiettore=1`]) {
        const { page, close } = await openRails(fragment, options);
        assert.deepEqual(await axeViolations(page), [], fragment);
        await close();
      }
    }
  });
});

describe("the bar on rails in the exercises", () => {
  const asked = ["mass", "mechanicalTime", "current", "brakingForce", "power", "resistorVoltage", "charge", "heat"];
  let row;

  test("the teacher asks its quantities for a regime: the key states R_ext and d, the link names the regime", async () => {
    const { page, problems, close } = await openPage(served);
    await fillClassForm(page, { check: ["resistance"], variants: 3, code: "5C", instants: "" });
    for (const key of ["femmax", "capacitance", "timeConstant"]) {
      await page.uncheck(`[name=ask][value=${key}]`);
    }
    // None offered until the teacher says how the bar moves.
    assert.equal(await page.locator("[name=ask][value=current]").count(), 0);
    // What a bar let go does is named with the speed it is reckoned from, as the regime changes.
    const askedName = (key) => page.textContent(`label:has(> [name=ask][value=${key}])`);
    await page.selectOption("[name=regime]", "2");
    assert.equal(await askedName("charge"), " Carica che attraversa il circuito, se lasciata andare a vₜ");
    await page.selectOption("[name=regime]", "1");
    assert.equal(await askedName("charge"), " Carica che attraversa il circuito, lasciata andare a v₀");
    assert.equal(await askedName("stoppingDistance"), " Distanza percorsa fino a fermarsi, lasciata andare a v₀");
    for (const key of asked) {
      await page.check(`[name=ask][value=${key}]`);
    }
    await page.selectOption("[name=material]", { label: "grafite" });
    await page.click("[data-action=make]");
    await page.waitForFunction(() => document.querySelectorAll("tr[data-variant]").length === 3);
    row = await page.$eval("tr[data-variant]", (first) => ({
      link: first.querySelector("a").href,
      inputs: Object.fromEntries(
        [...first.querySelectorAll("[data-input]")].map((cell) => [cell.dataset.input, cell.dataset.value]),
      ),
      answers: Object.fromEntries(
        [...first.querySelectorAll("[data-answer]")].map((cell) => [cell.dataset.answer, cell.textContent]),
      ),
    }));
    assert.deepEqual(Object.keys(row.inputs), ["B", "v", "L", "rho", "r", "Rext", "d"]);
    assert.equal(row.inputs.d, "2200");
    assert.deepEqual(Object.keys(row.answers), ["resistance", ...asked]);
    assert.match(
      decodeURIComponent(row.link),
      /chiedi=resistance,mass,mechanicalTime,current,brakingForce,power,resistorVoltage,charge,heat/,
    );
    assert.match(row.link, /&circuito=lasciata$/);
    // The answers are the laboratory's for the same bar, let go.
    const { B, v, L, rho, r, Rext } = row.inputs;
    const lab = await openRails(`circuito=lasciata&B=${B}&v=${v}&L=${L}&rho=${rho}&r=${r}&Rext=${Rext}`);
    const shown = await railsQuantities(lab.page);
    for (const key of asked) {
      assert.equal(row.answers[key], shown[key], key);
    }
    await lab.close();
    // The Moodle file names the new mistakes among each question's 0 % answers.
    const download = page.waitForEvent("download");
    await page.click("[data-action=moodle]");
    const moodle = readFileSync(await (await download).path(), "utf8");
    for (const said of [
      "solo Rₑₓₜ",
      "si oppone al moto",
      "potenza nel solo resistore",
      "(B L)²",
      "Calore dissipato, lasciata andare a v₀:",
    ]) {
      assert.ok(moodle.includes(said), said);
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("the student's answers judged: right, and each of the rails' named mistakes", async () => {
    const { page, problems, close } = await openPage(served, row.link);
    await page.waitForSelector("[name=answer-current]");
    assert.equal(
      await page.textContent("label[for=answer-charge]"),
      "Carica che attraversa il circuito, lasciata andare a v₀ (C)",
    );
    const value = (key) => Number(row.answers[key]);
    const { B, L, Rext } = Object.fromEntries(Object.entries(row.inputs).map(([key, text]) => [key, Number(text)]));
    // The current with R_ext alone is the emf, I R_tot, over R_ext.
    // Every field answered, so that the check lets the solution be seen.
    const planted = {
      resistance: [row.answers.resistance, "ok"],
      current: [String((value("current") * (Rext + value("resistance"))) / Rext), "rext-for-rtot"],
      brakingForce: [String(-value("brakingForce")), "force-sign"],
      power: [String(value("current") ** 2 * Rext), "power-rext-only"],
      mechanicalTime: [String(value("mechanicalTime") * B * L), "bl-not-squared"],
      mass: [`${value("mass") * 1000} g`, "ok"],
      resistorVoltage: [String(-value("resistorVoltage")), "sign"],
      charge: [String(value("charge") / 100), "power-of-ten"],
      heat: [String(value("heat") * 1.3), "wrong"],
    };
    for (const [key, [typed]] of Object.entries(planted)) {
      await page.fill(`[name=answer-${key}]`, typed);
    }
    await page.click("[data-action=check]");
    const verdicts = await page.$$eval("[data-verdict-for]", (elements) =>
      Object.fromEntries(elements.map((element) => [element.dataset.verdictFor, element.dataset.verdict])),
    );
    assert.deepEqual(verdicts, Object.fromEntries(Object.entries(planted).map(([key, [, verdict]]) => [key, verdict])));
    // The worked solution carries the bar on rails' report.
    await page.click("[data-action=solution]");
    assert.match(await page.textContent(".exercise-solution"), /Tempo caratteristico meccanico/);
    // The line handed in names the regime, and the teacher's judging, drawing the bar let go as the
    // student's page did, gives every verdict again.
    await page.fill("[name=student-name]", "Ada");
    await page.click("[data-action=hand-in]");
    const line = await page.textContent("[data-result]");
    assert.match(line, /\/lasciata; controllo /);
    const teacher = await openPage(served);
    await teacher.page.click("#tab-exercises");
    await teacher.page.waitForFunction(() => document.querySelectorAll("[name=material] option").length > 1);
    await teacher.page.fill("textarea[name=results]", line);
    await teacher.page.click("[data-action=results]");
    await teacher.page.waitForSelector("[data-result-row]");
    const judgedAgain = await teacher.page.$$eval("[data-result-row] [data-verdict]", (cells) =>
      cells.map((cell) => cell.dataset.verdict),
    );
    assert.deepEqual(
      judgedAgain,
      ["resistance", ...asked].map((key) => planted[key][1]),
    );
    assert.deepEqual(teacher.problems, []);
    await teacher.close();
    assert.deepEqual(problems, []);
    await close();
  });
});
