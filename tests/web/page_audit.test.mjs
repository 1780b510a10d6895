// The accessibility audit (axe-core) of both views, in the light and the
// dark scheme and on a phone.

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { openLab, phone } from "./page_lab_support.mjs";
import { axeViolations, copperBar, openPage, startPageServer, typeLines, waitForKeyWait } from "./page_support.mjs";

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

describe("the accessibility audit", () => {
  const cases = [
    ["the dialogue view", {}, null],
    ["the laboratory", {}, "B=0.5&t=3e-19,1"],
    ["the dark scheme, dialogue", { colorScheme: "dark" }, null],
    ["the dark scheme, laboratory", { colorScheme: "dark" }, "B=0.5&t=3e-19,1"],
    ["the phone, dialogue", phone, null],
    ["the phone, laboratory", phone, "B=0.5&t=3e-19,1"],
    ["the projector, laboratory", { viewport: { width: 1920, height: 1080 } }, "B=0.5&t=3e-19,1&proiettore=1"],
    ["the projector on a dark screen", { colorScheme: "dark" }, "B=-0.5&t=3e-19,1&proiettore=1"],
  ];
  for (const [name, options, fragment] of cases) {
    test(`${name}: no violation`, async () => {
      const opened =
        fragment === null ? await openPage(served, undefined, options) : await openLab(served, fragment, options);
      if (fragment === null) {
        await typeLines(opened.page, [...copperBar, "s", "3e-19", "n"]);
        await waitForKeyWait(opened.page);
      }
      assert.deepEqual(await axeViolations(opened.page), []);
      await opened.close();
    });
  }

  test("the guide, opened over the laboratory, in both schemes: no violation", async () => {
    for (const colorScheme of ["light", "dark"]) {
      const { page, close } = await openLab(served, "B=0.5", { colorScheme });
      await page.click("[data-action=guide]");
      await page.waitForSelector("#guide[open] #guide-text h3");
      assert.deepEqual(await axeViolations(page), []);
      await page.click("#guide form button");
      assert.equal(await page.$("#guide[open]"), null);
      await close();
    }
  });
});

describe("the keyboard and the screen reader", () => {
  test("Tab goes through the tabs, the values, the curve, the picture and the report, in that order", async () => {
    const { page, close } = await openLab(served, "B=0.5&t=3e-19", { viewport: { width: 1366, height: 768 } });
    await page.focus("#tab-lab");
    const sections = [];
    for (let stop = 0; stop < 60; ++stop) {
      await page.keyboard.press("Tab");
      const section = await page.evaluate(
        () => document.activeElement.closest("#view-lab > section")?.className.split(" ")[0] ?? "",
      );
      if (sections.at(-1) !== section) {
        sections.push(section);
      }
    }
    // The page's tools beside the tabs, then the laboratory's parts as they are
    // read; the report, which has nothing to press, takes no stop of its own.
    const round = sections.slice(0, sections.indexOf("", 1));
    assert.deepEqual(
      round.filter((section) => section !== "lab-report"),
      ["", "lab-controls", "lab-curve", "lab-motion"],
    );
    assert.ok(!round.includes("lab-report") || round.at(-1) === "lab-report", String(round));
    await close();
  });

  test("the curve is described in words, the description following the bar once a change rests; nothing sounds unless asked", async () => {
    const { page, close } = await openLab(served, "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=1e-19,3e-19,1");
    await page.evaluate(() => {
      window.sounds = 0;
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (...at) {
        window.sounds += 1;
        return start.apply(this, at);
      };
    });
    const description = "[data-description=curve]";
    await page.waitForFunction((selector) => document.querySelector(selector).textContent !== "", description);
    assert.equal(
      await page.textContent(description),
      "sale da 0 a 10 V; al 63 % a τ = 1.50518e-19 s; al 99 % a 6.92383e-19 s; " +
        "3 letture: 1, a t = 1e-19 s, 4.85404 V; 2, a t = 3e-19 s, 8.6373 V; 3, a t = 1 s, 10 V.",
    );
    assert.equal(await page.getAttribute("#lab-plot svg", "aria-describedby"), "curve-description");
    assert.equal(await page.getAttribute(description, "aria-live"), "polite");
    // A drag of the field's slider: the description is written once, after it rests.
    await page.evaluate((selector) => {
      window.descriptions = [];
      new MutationObserver(() => window.descriptions.push(document.querySelector(selector).textContent)).observe(
        document.querySelector(selector),
        { childList: true, characterData: true, subtree: true },
      );
    }, description);
    const slider = await page.$("input[type=range][name=B], #controls input[type=range]");
    await slider.focus();
    for (let move = 0; move < 8; ++move) {
      await page.keyboard.press("ArrowLeft");
    }
    await page.waitForFunction(() => window.descriptions.length > 0);
    await page.waitForTimeout(1000);
    const written = await page.evaluate(() => window.descriptions);
    assert.equal(new Set(written).size, 1, JSON.stringify(written));
    assert.match(written[0], /^sale da 0 a \S+ V; al 63 % a τ = 1\.50518e-19 s;/);
    assert.equal(await page.evaluate(() => window.sounds), 0);
    await page.click("[data-action=listen]");
    assert.equal(await page.evaluate(() => window.sounds), 1);
    assert.equal(await page.getAttribute("[data-action=listen]", "aria-pressed"), "true");
    await close();
  });
});
