// From paper to the page, in the system's Chromium: a set of 40 made, each
// printed sheet one A4 page with its QR code, its short code and the sign
// convention; the QR code read back from the printed sheet by a QR decoder
// (jsQR) is the student's link, and that link opens the same variant; every
// short code of the set, typed as a student might, opens its variant, and one
// mistyped is refused. The page from a folder makes a set with no address, and
// the teacher is told when the settings are outside what a short code holds.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import { fillClassForm, phone } from "./page_lab_support.mjs";
import { openPage, outputDir, pageDir, qrCodeIn, startPageServer } from "./page_support.mjs";

// The short code's alphabet: digits and capitals without I, L, O and U.
const shortCodeForm = /^[0-9A-HJKMNP-TV-Z]{6}-[0-9A-HJKMNP-TV-Z]{5}$/;
const symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

async function makeSet(page, settings) {
  await fillClassForm(page, settings);
  await page.click("[data-action=make]");
  await page.waitForFunction(
    (count) => document.querySelectorAll("tr[data-variant]").length === count,
    settings.variants,
  );
}

/** Each variant as the key and its sheet give it. */
function setOf(page) {
  return page.$$eval("tr[data-variant]", (rows) =>
    rows.map((row) => {
      const sheet = document.querySelector(`[data-sheet="${row.dataset.variant}"]`);
      return {
        number: Number(row.dataset.variant),
        keyCode: row.dataset.shortCode,
        keyQr: row.querySelector("svg[data-qr]")?.dataset.link,
        link: row.querySelector("a").href,
        sheetCode: sheet.dataset.shortCode,
        sheetQr: sheet.querySelector("svg[data-qr]")?.dataset.link,
        title: sheet.querySelector("h2").textContent,
        values: sheet.querySelector(".exercise-values").textContent,
        lines: [...sheet.querySelectorAll(".sheet-lines > span")].map((line) => line.textContent),
        convention: sheet.querySelector("[data-convention] figcaption")?.textContent,
        questions: [...sheet.querySelectorAll("ol > li")].map((item) => item.textContent),
      };
    }),
  );
}

describe("a set of 40 from paper to the page", () => {
  let set;

  test("each sheet and key row: its code, its QR; printed one to an A4 page, the QR read back is the link", async () => {
    // Twice the pixels of a screen: a printer's dots are finer still.
    const { page, problems, close } = await openPage(served, undefined, { deviceScaleFactor: 2 });
    await makeSet(page, { variants: 40, code: "4B", instants: "1τ; 4.6τ", reversible: ["B", "v"] });
    set = await setOf(page);
    assert.equal(await page.textContent("[data-short-code-outside]"), "");
    assert.equal(new Set(set.map((variant) => variant.keyCode)).size, 40, "40 codes, all different");
    for (const variant of set) {
      const at = `variant ${variant.number}`;
      assert.match(variant.keyCode, shortCodeForm, at);
      assert.equal(variant.sheetCode, variant.keyCode, at);
      assert.equal(variant.keyQr, variant.link, at);
      assert.equal(variant.sheetQr, variant.link, at);
      assert.equal(variant.title, `Classe 4B, variante ${variant.number}`);
      assert.deepEqual(variant.lines, ["Nome e cognome:", "Data:"]);
      assert.match(variant.convention, /B > 0 entra nel foglio, v > 0 verso destra; la ddp è il potenziale/);
      assert.equal(variant.questions.at(-1), "ddp all'istante t = 4.6 τ (V)");
    }
    // The same settings give the same codes.
    await page.click("[data-action=make]");
    assert.deepEqual(
      await page.$$eval("tr[data-variant]", (rows) => rows.map((row) => row.dataset.shortCode)),
      set.map((variant) => variant.keyCode),
    );

    await page.evaluate(() => {
      window.print = () => {};
    });
    await page.click("[data-action=print-sheets]");
    await page.emulateMedia({ media: "print" });
    // The sheets alone: nothing of the page's own form above the first.
    assert.equal(await page.isVisible("#exercises-open"), false);
    assert.equal(await page.isVisible(".exercises-form"), false);
    // At least 3 cm wide on paper, at 96 CSS pixels to the inch.
    const widths = await page.$$eval(".exercise-sheet svg[data-qr]", (codes) =>
      codes.map((code) => code.getBoundingClientRect().width),
    );
    assert.ok(
      widths.every((width) => width >= (30 / 25.4) * 96),
      `${Math.min(...widths)} px`,
    );
    for (const number of [1, 23, 40]) {
      const sheet = page.locator(`[data-sheet="${number}"]`);
      const png = await sheet.screenshot({ path: path.join(outputDir, `sheet-${number}-print.png`) });
      assert.equal((await qrCodeIn(page, png))?.text ?? null, set[number - 1].link, `sheet ${number}`);
    }
    await page.emulateMedia({ media: null });
    await page.click("[data-action=print-sheets]");
    const pdf = await page.pdf({ format: "A4" });
    assert.equal(pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g).length, 40, "one page a sheet");
    assert.deepEqual(problems, []);
    await close();

    // The link the QR code holds opens the same variant, with the convention.
    const student = await openPage(served, set[22].link, phone);
    await student.page.waitForSelector("[name=answer-femmax]");
    assert.equal(await student.page.textContent("#exercises-student h2"), set[22].title);
    assert.equal(await student.page.textContent("#exercises-student .exercise-values"), set[22].values);
    assert.match(await student.page.textContent("#exercises-student [data-convention]"), /B > 0 entra nel foglio/);
    assert.deepEqual(student.problems, []);
    await student.close();
  });

  test("every short code opens its variant, typed as a student might; one mistyped is refused", async () => {
    const { page, problems, close } = await openPage(served);
    // Case, blanks and the hyphen do not matter; O, I and L are read as 0, 1 and 1.
    const typings = [
      (code) => code,
      (code) => code.toLowerCase(),
      (code) => code.replace("-", ""),
      (code) => ` ${code.slice(0, 3)} ${code.slice(3)} `,
      (code) => code.replaceAll("0", "O").replaceAll("1", "l"),
    ];
    const ready = () => page.waitForFunction(() => document.querySelectorAll("[name=material] option").length > 1);
    for (const [i, variant] of set.entries()) {
      // A new load for each: a query the server ignores.
      await page.goto(`${served.origin}/?${i}`);
      await page.click("#tab-exercises");
      await ready();
      await page.fill("[name=short-code]", typings[i % typings.length](variant.keyCode));
      await page.click("[data-action=open-code]");
      await page.waitForSelector("#exercises-student h2");
      assert.equal(await page.textContent("#exercises-student h2"), variant.title, variant.keyCode);
      assert.equal(await page.textContent("#exercises-student .exercise-values"), variant.values, variant.keyCode);
      // The address becomes the variant's link, as the sheet's QR code gives it.
      assert.equal(await page.evaluate(() => location.hash), new URL(variant.link).hash, variant.keyCode);
    }

    await page.goto(`${served.origin}/?mistyped`);
    await page.click("#tab-exercises");
    await ready();
    const code = set[6].keyCode.replace("-", "");
    const changed = [...code].map((symbol, i) => {
      const other = symbols[(symbols.indexOf(symbol) + 1 + i) % symbols.length];
      return `${code.slice(0, i)}${other}${code.slice(i + 1)}`;
    });
    const swapped = code[0] === code[1] ? [] : [`${code[1]}${code[0]}${code.slice(2)}`];
    for (const typed of [...changed, ...swapped, code.slice(1), `${code}7`, "4B", "U".repeat(11)]) {
      await page.fill("[name=short-code]", typed);
      await page.click("[data-action=open-code]");
      await page.waitForFunction(() => document.querySelector("#short-code-refusal").textContent !== "");
      assert.match(await page.textContent("#short-code-refusal"), /non è di nessun esercizio/, typed);
      assert.equal(await page.getAttribute("[name=short-code]", "aria-invalid"), "true");
      assert.equal(await page.isVisible("#exercises-student"), false, typed);
      assert.equal(await page.evaluate(() => location.hash), "", typed);
      await page.evaluate(() => {
        document.querySelector("#short-code-refusal").textContent = "";
      });
    }
    await page.screenshot({ path: path.join(outputDir, "sheets-code-refused.png") });
    assert.deepEqual(problems, []);
    await close();
  });

  test("the Moodle file: each question states the convention, its picture a file of the question", async () => {
    const { page, problems, close } = await openPage(served);
    await makeSet(page, { variants: 2, code: "4B", instants: "1τ" });
    const download = page.waitForEvent("download");
    await page.click("[data-action=moodle]");
    const text = readFileSync(await (await download).path(), "utf8");
    const questions = await page.evaluate((xmlText) => {
      const xml = new DOMParser().parseFromString(xmlText, "application/xml");
      return [...xml.querySelectorAll("question[type=cloze] > questiontext")].map((question) => {
        const file = question.querySelector(":scope > file");
        return {
          text: question.querySelector(":scope > text").textContent,
          file: [file?.getAttribute("name"), file?.getAttribute("path"), file?.getAttribute("encoding")],
          picture: new TextDecoder().decode(Uint8Array.from(atob(file?.textContent ?? ""), (c) => c.charCodeAt(0))),
        };
      });
    }, text);
    assert.equal(questions.length, 2);
    for (const question of questions) {
      assert.match(question.text, /Convenzione dei segni: B &gt; 0 entra nel foglio/);
      assert.match(question.text, /<img src="@@PLUGINFILE@@\/convenzione.svg"/);
      assert.deepEqual(question.file, ["convenzione.svg", "/", "base64"]);
      assert.match(question.picture, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"[^>]*>.*v &gt; 0.*<\/svg>$/s);
    }
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("the way in as the settings allow", () => {
  test("from a folder, with no address: the set is made, its sheets carry the short code alone", async () => {
    const { page, problems, close } = await openPage(
      served,
      pathToFileURL(path.join(path.resolve(pageDir), "quendravo.html")).href,
    );
    await makeSet(page, { variants: 3, code: "4B", instants: "1τ" });
    assert.equal(await page.textContent(".exercise-status"), "Preparate 3 varianti.");
    assert.equal(await page.locator("svg[data-qr]").count(), 0);
    assert.equal(await page.locator(".exercise-sheet[data-short-code]").count(), 3);
    assert.match(await page.textContent("[data-sheet='1'] .sheet-way"), /«Apri un esercizio», e scrivere il codice/);
    for (const [action, disabled] of [
      ["print-sheets", false],
      ["print-key", false],
      ["moodle", false],
      ["copy-links", true],
    ]) {
      assert.equal(await page.isDisabled(`[data-action=${action}]`), disabled, action);
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("settings a short code cannot hold: said in the form as they are typed; the sheets give the QR code", async () => {
    const { page, problems, close } = await openPage(served);
    const outside = () => page.textContent("[data-short-code-outside]");
    await makeSet(page, { variants: 2, code: "4B-2026", instants: "1τ" });
    assert.match(await outside(), /^Nessun codice breve: vale solo per codici classe fino a 4 caratteri/);
    assert.equal(await page.locator("[data-short-code]").count(), 0);
    assert.equal(await page.locator(".exercise-sheet svg[data-qr]").count(), 2);
    await page.fill("[name=classCode]", "4B");
    assert.equal(await outside(), "");
    await page.fill("[name=askInstants]", "1τ; 2τ; 3τ");
    assert.match(await outside(), /al più due istanti/);
    await page.fill("[name=classCode]", "4B-2026");
    assert.match(await outside(), /4 caratteri .* e con al più due istanti/);
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("phones and keyboards", () => {
  test("answers, the laboratory's fields and the short code: a full keyboard, nothing corrected", async () => {
    const { page, problems, close } = await openPage(
      served,
      `${served.origin}/#esercizio=4B&variante=1&chiedi=femmax&istanti=1τ&materiale=tutti`,
      phone,
    );
    await page.waitForSelector("[name=answer-femmax]");
    const fields = await page.$$eval(
      "[name^=answer-], #controls input[type=text], #instant, [name=short-code]",
      (inputs) =>
        inputs.map((input) => ({
          name: input.name,
          inputmode: input.getAttribute("inputmode") ?? "text",
          autocapitalize: input.getAttribute("autocapitalize"),
          autocorrect: input.getAttribute("autocorrect"),
          spellcheck: input.getAttribute("spellcheck"),
          enterkeyhint: input.getAttribute("enterkeyhint") !== null,
        })),
    );
    assert.equal(fields.length, 1 + 1 + 5 + 1 + 1);
    for (const field of fields) {
      const { name, autocapitalize, ...rest } = field;
      assert.deepEqual(rest, { inputmode: "text", autocorrect: "off", spellcheck: "false", enterkeyhint: true }, name);
      // A short code is written in capitals; nothing else is capitalised.
      assert.equal(autocapitalize, name === "short-code" ? "characters" : "off", name);
    }
    assert.deepEqual(problems, []);
    await close();
  });
});
