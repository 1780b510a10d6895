// The accessibility audit (axe-core) of both views, in the light and the
// dark scheme and on a phone.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { after, before, describe, test } from "node:test";

import { openLab, phone } from "./page_lab_support.mjs";
import { copperBar, openPage, startPageServer, typeLines, waitForKeyWait } from "./page_support.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

async function audit(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map(
    (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(" ")}`,
  );
}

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
      assert.deepEqual(await audit(opened.page), []);
      await opened.close();
    });
  }

  test("the guide, opened over the laboratory, in both schemes: no violation", async () => {
    for (const colorScheme of ["light", "dark"]) {
      const { page, close } = await openLab(served, "B=0.5", { colorScheme });
      await page.click("[data-action=guide]");
      await page.waitForSelector("#guide[open] #guide-text h3");
      assert.deepEqual(await audit(page), []);
      await page.click("#guide form button");
      assert.equal(await page.$("#guide[open]"), null);
      await close();
    }
  });
});
