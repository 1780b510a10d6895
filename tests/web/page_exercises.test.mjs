// The exercises in the system's Chromium: a class made from a code, its key
// against the console's digits, its links opened and answered, right and
// with each planted mistake, the Moodle file, the printed sheets, and the
// audit of the new views.

import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { consoleOutput, consoleReport, fillClassForm, phone, waitForLab } from "./page_lab_support.mjs";
import { axeViolations, openPage, outputDir, startPageServer } from "./page_support.mjs";

let served;

/** The audit of the exercises' view. */
const audit = (page) => axeViolations(page, "#view-exercises");

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

async function makeClass(page) {
  await fillClassForm(page, {
    check: ["baseArea", "distanceToDdpMax", "timeToDdpMax"],
    instants: "1τ; 0.5 tau",
    variants: 5,
    code: "4B/fisica",
    reversible: ["B"],
  });
  // From the click to the key of five in the page, timed there.
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const start = performance.now();
        document.querySelector("[data-action=make]").click();
        const done = () =>
          document.querySelectorAll("tr[data-variant]").length === 5
            ? resolve(performance.now() - start)
            : requestAnimationFrame(done);
        done();
      }),
  );
}

function keyOf(page) {
  return page.$$eval("tr[data-variant]", (rows) =>
    rows.map((row) => ({
      number: Number(row.dataset.variant),
      link: row.querySelector("a").href,
      values: [...row.querySelectorAll("[data-input]")].map((cell) => cell.dataset.value),
      instants: [...row.querySelectorAll("[data-at]")].map((cell) => cell.dataset.at),
      answers: Object.fromEntries(
        [...row.querySelectorAll("[data-answer]")].map((cell) => [cell.dataset.answer, cell.textContent]),
      ),
    })),
  );
}

describe("a class of five", () => {
  let key;
  let moodle;

  test("made from a code: the key is the console's digits, the Moodle file holds the same", async () => {
    const { page, problems, close } = await openPage(served);
    // The laboratory's results hidden for a prediction, then shown again.
    await page.click("#tab-lab");
    await waitForLab(page);
    const visible = () => page.isVisible("[data-quantity=femmax]");
    assert.equal(await visible(), true);
    await page.click("[data-action=hide-results]");
    assert.equal(await visible(), false);
    assert.equal(await page.isVisible("#lab-readings"), false);
    await page.click("[data-action=hide-results]");
    assert.equal(await visible(), true);
    const madeIn = await makeClass(page);
    assert.ok(madeIn < 2000, `${madeIn} ms`);
    key = await keyOf(page);
    assert.equal(await page.locator("#view-exercises [data-quantity]").count(), 0);
    assert.equal(new Set(key.map((row) => row.values.join(" "))).size, 5);
    for (const row of key) {
      assert.match(new URL(row.link).hash, /^#esercizio=4B%2Ffisica&variante=\d&/);
      const console = consoleReport(consoleOutput(row.values, row.instants));
      const ddps = console.readings.map((reading) => reading.ddp);
      assert.deepEqual([row.answers["ddp-1"], row.answers["ddp-2"]], ddps, `variant ${row.number}, ddp`);
      for (const [quantity, digits] of Object.entries(console.quantities)) {
        assert.equal(row.answers[quantity], digits, `variant ${row.number}, ${quantity}`);
      }
    }
    const download = page.waitForEvent("download");
    await page.click("[data-action=moodle]");
    const file = await (await download).path();
    moodle = readFileSync(file, "utf8");
    writeFileSync(path.join(outputDir, "exercises-moodle.xml"), moodle);
    const parsed = await page.evaluate((text) => {
      const xml = new DOMParser().parseFromString(text, "application/xml");
      return {
        error: xml.querySelector("parsererror") !== null,
        category: xml.querySelector("question[type=category] category text")?.textContent,
        questions: [...xml.querySelectorAll("question[type=cloze]")].map(
          (question) => question.querySelector("questiontext text").textContent,
        ),
        feedback: xml.querySelector("question[type=cloze] generalfeedback text")?.textContent,
      };
    }, moodle);
    assert.equal(parsed.error, false);
    assert.equal(parsed.category, "$course$/top/4B//fisica");
    assert.equal(parsed.questions.length, 5);
    parsed.questions.forEach((text, i) => {
      const parts = [...text.matchAll(/\{1:NUMERICAL:=([^:}]+):([^#}]+)/g)];
      assert.deepEqual(
        parts.map((m) => m[1]),
        Object.values(key[i].answers),
      );
      // The tolerance is 1 % of the value, as an absolute error written to six digits.
      for (const [, value, tolerance] of parts) {
        assert.ok(Math.abs(Number(tolerance) / Math.abs(Number(value)) - 0.01) < 1e-5, `${value}:${tolerance}`);
      }
    });
    // The worked solution's formulas typeset as the laboratory's report: R = ρ L / A.
    assert.match(
      parsed.feedback,
      /<mi>R<\/mi><mo>=<\/mo><mfrac><mrow><mi>ρ<\/mi><mo>\u2062<\/mo><mi>L<\/mi><\/mrow><mi>A<\/mi><\/mfrac>/,
    );

    // One A4 page per student sheet.
    await page.evaluate(() => {
      window.print = () => {};
    });
    await page.click("[data-action=print-sheets]");
    await page.emulateMedia({ media: "print" });
    await page.screenshot({ path: path.join(outputDir, "exercises-sheets-print.png"), fullPage: true });
    await page.emulateMedia({ media: null });
    // Leaving the print media is the end of a print: the sheets are asked for again.
    await page.click("[data-action=print-sheets]");
    const pdf = await page.pdf({ format: "A4" });
    const pages = pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g).length;
    assert.equal(pages, 5);
    await page.screenshot({ path: path.join(outputDir, "exercises-teacher.png"), fullPage: true });
    assert.deepEqual(await audit(page), []);
    assert.deepEqual(problems, []);
    await close();
  });

  test("a link opens its variant; right answers are ok and each planted mistake is named", async () => {
    const row = key[0];
    const { page, context, problems, close } = await openPage(served, row.link);
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: served.origin });
    await page.waitForSelector("[name=answer-resistance]");
    assert.equal(await page.isVisible(".exercise-solution"), false);
    const [B, v, L, rho, r] = row.values.map(Number);
    const planted = {
      resistance: [String(-Number(row.answers.resistance)), "sign"],
      baseArea: [String(Number(row.answers.baseArea) * 4), "diameter"],
      // The SI's thin space before the unit.
      femmax: [`${row.answers.femmax}\u2009V`, "ok"],
      capacitance: [String(Number(row.answers.capacitance) * 1000), "power-of-ten"],
      timeConstant: [row.answers.timeToDdpMax, "tau-for-ddpmax"],
      distanceToDdpMax: ["12abc", "unreadable"],
      timeToDdpMax: [String(Number(row.answers.timeToDdpMax) * 1.5), "wrong"],
      "ddp-1": [row.answers["ddp-1"].replace(".", ","), "ok"],
      "ddp-2": [row.answers["ddp-2"], "ok"],
    };
    assert.ok([B, v, L, rho, r].every(Number.isFinite));
    for (const [quantity, [typed]] of Object.entries(planted)) {
      await page.fill(`[name=answer-${quantity}]`, typed);
    }
    await page.click("[data-action=check]");
    const verdicts = await page.$$eval("[data-verdict-for]", (elements) =>
      Object.fromEntries(elements.map((element) => [element.dataset.verdictFor, element.dataset.verdict])),
    );
    assert.deepEqual(
      verdicts,
      Object.fromEntries(Object.entries(planted).map(([quantity, [, verdict]]) => [quantity, verdict])),
    );
    // One live region says the check, every verdict in it in the fields' order; the fields' verdicts are not live.
    const live = await page.$$eval("#exercises-student [role=status], #exercises-student [aria-live]", (regions) =>
      regions.map((region) => region.textContent),
    );
    assert.equal(live.length, 1, JSON.stringify(live));
    assert.match(live[0], /^Risposte corrette: 3 su 9\. .*: Il valore assoluto è giusto, ma il segno è sbagliato\./);
    assert.equal(live[0].split(": ").length - 1 >= 9, true, live[0]);
    await page.screenshot({ path: path.join(outputDir, "exercises-student-checked.png"), fullPage: true });
    await page.click("[data-action=solution]");
    assert.match(await page.textContent(".exercise-solution"), /τ=R\u2062C=/);
    await page.fill("[name=student-name]", "Ada");
    await page.click("[data-action=hand-in]");
    await page.click("[data-action=copy-result]");
    const line = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(line, await page.textContent("[data-result]"));
    assert.match(
      line,
      /^Risultato di «Ada»; classe «4B\/fisica»; variante 1; Area di base: «[^»]+» – è stato usato il diametro al posto del raggio; Resistenza: «-[^»]+» – il valore assoluto è giusto, ma il segno è sbagliato; .*; punteggio 3\/9; soluzione vista; impostazioni .*; controllo [0-9A-Z]{6}$/,
    );
    assert.deepEqual(await audit(page), []);
    assert.deepEqual(problems, []);
    await close();

    const small = await openPage(served, row.link, { ...phone, colorScheme: "dark" });
    await small.page.waitForSelector("[name=answer-resistance]");
    await small.page.fill("[name=answer-resistance]", row.answers.resistance.replace(".", ","));
    await small.page.click("[data-action=check]");
    assert.equal(await small.page.getAttribute("[data-verdict-for=resistance]", "data-verdict"), "ok");
    await small.page.screenshot({ path: path.join(outputDir, "exercises-student-phone-dark.png"), fullPage: true });
    assert.deepEqual(await audit(small.page), []);
    await small.close();
  });
});

describe("the printed key", () => {
  test("every column on the A4 page, however many instants are asked, and no number broken", async () => {
    const { page, problems, close } = await openPage(served);
    await fillClassForm(page, { variants: 3, code: "4B", reversible: ["B", "v"] });
    await page.evaluate(() => {
      window.print = () => {};
    });
    // A4 landscape less its margins of 10 mm, at 96 pixels to the inch.
    const pageWidth = Math.floor(((297 - 20) / 25.4) * 96);
    for (const instants of ["", "1τ; 2e-19; 0.5τ", "1τ 2e-19 0.5τ 2τ 3τ 4τ"]) {
      await page.fill("[name=askInstants]", instants);
      await page.click("[data-action=make]");
      await page.waitForFunction(() => document.querySelectorAll("tr[data-variant]").length === 3);
      await page.click("[data-action=print-key]");
      await page.emulateMedia({ media: "print" });
      await page.setViewportSize({ width: pageWidth, height: 700 });
      const printed = await page.$eval(".exercise-key table", (table) => ({
        width: table.getBoundingClientRect().width,
        // A number broken in two stands on two lines.
        broken: [...table.querySelectorAll("tbody td")]
          .filter((cell) => {
            const text = document.createRange();
            text.selectNodeContents(cell);
            return new Set([...text.getClientRects()].map((line) => Math.round(line.top))).size > 1;
          })
          .map((cell) => cell.textContent),
      }));
      assert.ok(printed.width <= pageWidth, `${instants}: ${printed.width} px on a page of ${pageWidth}`);
      assert.deepEqual(printed.broken, [], instants);
      await page.emulateMedia({ media: null });
      await page.setViewportSize({ width: 1280, height: 720 });
    }
    assert.deepEqual(problems, []);
    await close();
  });
});

// The teacher's form set directly: the quantities asked (none for none), the instants, the count, the code.
async function setClassForm(page, { asked, instants, variants = 3, code = "4B" }) {
  await page.evaluate(
    ({ asked, instants, variants, code }) => {
      for (const box of document.querySelectorAll("[name=ask]")) {
        box.checked = asked.includes(box.value);
      }
      document.querySelector("[name=askInstants]").value = instants;
      document.querySelector("[name=variants]").value = String(variants);
      document.querySelector("[name=classCode]").value = code;
    },
    { asked, instants, variants, code },
  );
  await page.click("[data-action=make]");
  return page.evaluate(() => ({
    status: document.querySelector(".exercise-status").textContent,
    rows: document.querySelectorAll("tr[data-variant]").length,
    sheets: document.querySelectorAll("[data-sheet]").length,
    questions: [...document.querySelectorAll(".exercise-key thead th")].slice(6, -1).map((cell) => cell.textContent),
    disabled: ["print-key", "print-sheets", "moodle", "copy-links"].filter(
      (action) => document.querySelector(`[data-action=${action}]`).disabled,
    ),
  }));
}

describe("a teacher's hostile settings", () => {
  test("each taken as meant, or refused with the field named, the key cleared and its buttons off", async () => {
    const { page, problems, close } = await openPage(served);
    await fillClassForm(page, { check: ["femmax"], instants: "1τ", variants: 3, code: "4B" });
    const many = Array.from({ length: 150 }, (_, i) => `${i + 1}τ`).join(" ");
    const cases = [
      // [asked, instants, variants, code], the status, the ddp questions (null: refused)
      [["femmax"], "1,5τ", 3, "4B", /^Preparate 3 varianti\.$/, ["ddp all'istante t = 1.5 τ (V)"]],
      [["femmax"], "1.5τ", 3, "4B", /^Preparate 3 varianti\.$/, ["ddp all'istante t = 1.5 τ (V)"]],
      [["femmax"], "1,5 tau", 3, "4B", /^Preparate 3 varianti\.$/, ["ddp all'istante t = 1.5 τ (V)"]],
      [["femmax"], "2,5e-19 s", 3, "4B", /^Preparate/, ["ddp all'istante t = 2.5e-19 s (V)"]],
      [["femmax"], "1τ; 0,5 tau  2e-19", 3, "4B", /^Preparate/, ["1 τ", "0.5 τ", "2e-19 s"]],
      [["femmax"], "1τ,,2τ", 3, "4B", /^Istanti: «1τ,,2τ» non si legge.*punto e virgola/, null],
      [["femmax"], ",1τ", 3, "4B", /^Istanti: «,1τ» non si legge/, null],
      [["femmax"], "1τ; ;2τ", 3, "4B", /^Istanti: tra due punti e virgola manca un istante/, null],
      [[], ",", 3, "4B", /^Istanti: «,» non si legge/, null],
      [["femmax"], "0,5τ, 2τ", 3, "4B", /^Istanti: «0,5τ,» non si legge/, null],
      [[], "", 3, "4B", /^Grandezze da calcolare: /, null],
      [[], " ; ", 3, "4B", /^Istanti: tra due punti e virgola/, null],
      [["femmax"], "1τ", 41, "4B", /^Numero di varianti: /, null],
      [["femmax"], "1τ", 3, "  ", /^Codice della classe: /, null],
      [["femmax"], "0", 3, "4B", /^Con queste impostazioni/, null],
      [[], many, 1, "4B", /^Preparata 1 variante\. Il campo degli istanti ne contiene 150: .*primi 100/, 100],
    ];
    for (const [asked, instants, variants, code, status, ddps] of cases) {
      // A set made before each, so that a refusal is seen to clear it.
      await setClassForm(page, { asked: ["femmax"], instants: "1τ" });
      const made = await setClassForm(page, { asked, instants, variants, code });
      assert.match(made.status, status, instants);
      if (ddps === null) {
        assert.deepEqual([made.rows, made.sheets], [0, 0], instants);
        assert.deepEqual(made.disabled, ["print-key", "print-sheets", "moodle", "copy-links"], instants);
      } else {
        const ddpQuestions = made.questions.filter((name) => name.startsWith("ddp"));
        if (typeof ddps === "number") {
          assert.equal(ddpQuestions.length, ddps);
        } else {
          assert.equal(ddpQuestions.length, ddps.length, instants);
          ddps.forEach((name, i) => assert.ok(ddpQuestions[i].includes(name), `${instants}: ${ddpQuestions[i]}`));
        }
        assert.deepEqual(made.disabled, [], instants);
      }
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("where v may be reversed the sheet asks the displacement with its sign, and the judge follows it", async () => {
    const { page, problems, close } = await openPage(served);
    await fillClassForm(page, {
      check: ["distanceToDdpMax"],
      instants: "",
      variants: 40,
      code: "4B",
      reversible: ["v"],
    });
    await setClassForm(page, { asked: ["distanceToDdpMax"], instants: "", variants: 40 });
    const rows = await keyOf(page);
    const questions = await page.$$eval(".exercise-sheet ol li", (items) => items.map((item) => item.textContent));
    assert.ok(
      questions.every((text) => text.startsWith("Spostamento fino alla ddpmax, con il suo segno")),
      questions[0],
    );
    // A variant whose bar moves the other way: its key is the model's v t, negative, and so is the answer asked.
    const reversed = rows.find((row) => Number(row.values[1]) < 0);
    assert.ok(reversed !== undefined);
    assert.ok(reversed.answers.distanceToDdpMax.startsWith("-"));
    const student = await openPage(served, reversed.link);
    await student.page.waitForSelector("[name=answer-distanceToDdpMax]");
    assert.match(await student.page.textContent("label[for=answer-distanceToDdpMax]"), /^Spostamento/);
    const judged = [];
    for (const typed of [reversed.answers.distanceToDdpMax, reversed.answers.distanceToDdpMax.slice(1)]) {
      await student.page.fill("[name=answer-distanceToDdpMax]", typed);
      await student.page.click("[data-action=check]");
      judged.push(await student.page.getAttribute("[data-verdict-for=distanceToDdpMax]", "data-verdict"));
    }
    assert.deepEqual(judged, ["ok", "sign"]);
    assert.deepEqual([...problems, ...student.problems], []);
    await student.close();
    await close();
  });
});

describe("a student's link broken, or followed in a tab that shows the page", () => {
  test("each broken link says which value is wrong, opens no bar, and its address stays as it was", async () => {
    const base = "esercizio=4B&chiedi=femmax&istanti=1τ";
    const cases = [
      [`${base}&variante=3`, /materiale=…\) manca/],
      [`${base}&variante=3&materiale=ramee`, /materiale=…\) manca/],
      [`${base}&variante=3&materiale=rame&tolleranza=2`, /tolleranza=…/],
      ...["0", "0x5", "0b11", "4294967297", "41"].map((number) => [
        `${base}&variante=${number}&materiale=rame`,
        /variante=…\) va scritto in cifre/,
      ]),
      ["esercizio=4B&variante=3&materiale=rame&istanti=1τ,,2τ", /istanti=…\) non si leggono/],
      ["esercizio=4B&variante=3&materiale=rame", /chiedi=…/],
    ];
    const { page, problems, close } = await openPage(served);
    for (const [link, said] of cases) {
      const address = `${served.origin}/#${link}`;
      await page.goto(address);
      await page.waitForSelector("#exercises-student .refusal");
      const text = await page.textContent("#exercises-student .refusal");
      assert.match(text, /^Il link dell'esercizio non è completo o non si legge/, link);
      assert.match(text, said, link);
      assert.equal(await page.getAttribute("#tab-exercises", "aria-selected"), "true", link);
      // Long past the page's own writes of an address.
      await page.waitForTimeout(400);
      assert.equal(decodeURI(page.url()), decodeURI(new URL(address).href), link);
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("the key's links, a second link and Back each show their own variant in the same tab", async () => {
    const { page, problems, close } = await openPage(served);
    await fillClassForm(page, { check: ["femmax"], instants: "1τ", variants: 5, code: "4B" });
    await page.click("[data-action=make]");
    const rows = await keyOf(page);
    const title = () => page.textContent("#exercises-student h2");
    const judged = async (row) => {
      await page.fill("[name=answer-femmax]", row.answers.femmax);
      await page.click("[data-action=check]");
      return page.getAttribute("[data-verdict-for=femmax]", "data-verdict");
    };
    // The key's link in this tab.
    await page.click("tr[data-variant='3'] a");
    await page.waitForFunction(() =>
      document.querySelector("#exercises-student h2")?.textContent.endsWith("variante 3"),
    );
    assert.equal(await judged(rows[2]), "ok");
    // A second student's link in the same tab: variant 5's bar, judged as variant 5's.
    await page.evaluate((link) => {
      location.hash = new URL(link).hash;
    }, rows[4].link);
    await page.waitForFunction(() =>
      document.querySelector("#exercises-student h2")?.textContent.endsWith("variante 5"),
    );
    assert.equal(await judged(rows[4]), "ok");
    // A bar opened, then Back: the exercise again.
    await page.evaluate(() => {
      location.hash = "#B=0.8";
    });
    await page.waitForFunction(() => document.getElementById("tab-lab").getAttribute("aria-selected") === "true");
    await page.goBack();
    await page.waitForFunction(() => document.getElementById("tab-exercises").getAttribute("aria-selected") === "true");
    assert.match(await title(), /variante 5$/);
    assert.equal(await page.isVisible("#exercises-student"), true);
    assert.deepEqual(problems, []);
    await close();
  });
});
