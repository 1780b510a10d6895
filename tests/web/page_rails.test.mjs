// The bar on rails in the laboratory: its hooks and the program's values,
// the current's arrows and the braking force in the four cases of the signs
// of B and v, the energy's parts adding to the kinetic energy it was let go
// with, the link there and back, the isolated bar left as it was, and the
// accessibility audit.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { after, before, describe, test } from "node:test";

import { openLab, waitForLab } from "./page_lab_support.mjs";
import { startPageServer } from "./page_support.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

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
    // d = v0 τ_m; Q = m v0 / (B L); heat = ½ m v0²; v_t = F0 R_tot / (B L)² with F0 = 1 N.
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

  test("a link without circuito opens the isolated bar, its choice checked", async () => {
    const { page, close } = await openLab(served, copper);
    await waitForLab(page);
    assert.equal(await page.isChecked("[data-action=circuit][data-regime=isolated]"), true);
    assert.equal(await page.isVisible("#lab-rails"), false);
    await close();
  });

  test("the accessibility audit, in both schemes and on the projector: no violation", async () => {
    for (const options of [{}, { colorScheme: "dark" }]) {
      for (const fragment of [`circuito=lasciata&${copper}&t=1,2`, `circuito=tirata&${copper}&proiettore=1`]) {
        const { page, close } = await openRails(fragment, options);
        await page.addScriptTag({ content: axeSource });
        const result = await page.evaluate(() => window.axe.run(document));
        const violations = result.violations.map(
          (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(" ")}`,
        );
        assert.deepEqual(violations, [], fragment);
        await close();
      }
    }
  });
});
