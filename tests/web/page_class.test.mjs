// A class from the student's side to the teacher's, in the system's
// Chromium: the work kept through the laboratory, Back and a reload; the
// solution only after a whole check or «Mi arrendo»; a class test that
// judges nothing and gives the result; the class's lines pasted as they come
// back, judged again, flagged where edited, counted and given as a CSV.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import { fillClassForm, waitForLab } from "./page_lab_support.mjs";
import { openPage, qrCodeIn, startPageServer } from "./page_support.mjs";

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

// The key of a class of `variants`: each variant's link and right answers.
async function makeKey(page, { code, variants, test = false }) {
  await fillClassForm(page, { check: ["baseArea"], instants: "1τ", variants, code });
  if (test) {
    await page.check("[data-action=test-mode]");
  }
  await page.click("[data-action=make]");
  await page.waitForFunction((count) => document.querySelectorAll("tr[data-variant]").length === count, variants);
  return page.$$eval("tr[data-variant]", (rows) =>
    rows.map((row) => ({
      number: Number(row.dataset.variant),
      link: row.querySelector("a").href,
      answers: Object.fromEntries(
        [...row.querySelectorAll("[data-answer]")].map((cell) => [cell.dataset.answer, cell.textContent]),
      ),
    })),
  );
}

function work(page) {
  return page.evaluate(() => ({
    answers: Object.fromEntries(
      [...document.querySelectorAll("[name^=answer-]")].map((input) => [input.name.slice(7), input.value]),
    ),
    verdicts: Object.fromEntries(
      [...document.querySelectorAll("[data-verdict-for]")].map((span) => [
        span.dataset.verdictFor,
        span.dataset.verdict,
      ]),
    ),
    solution: !document.querySelector(".exercise-solution")?.hidden,
    hash: location.hash,
  }));
}

let key;

describe("a student's work", () => {
  test("comes back from the laboratory by its tab and by Back, and after a reload; cleared after asking", async () => {
    const teacher = await openPage(served);
    key = await makeKey(teacher.page, { code: "4C", variants: 3 });
    await teacher.close();
    const row = key[0];
    const { page, problems, close } = await openPage(served, row.link);
    await page.waitForSelector("[name=answer-baseArea]");
    const exerciseHash = new URL(row.link).hash;

    // Every field empty: a Verifica unlocks no solution.
    await page.click("[data-action=check]");
    assert.equal(await page.isDisabled("[data-action=solution]"), true);
    await page.fill("[name=answer-baseArea]", String(Number(row.answers.baseArea) * 4));
    await page.fill("[name=answer-resistance]", row.answers.resistance);
    await page.click("[data-action=check]");
    const checked = await work(page);
    assert.equal(checked.verdicts.baseArea, "diameter");
    assert.equal(checked.verdicts.resistance, "ok");
    // One field left empty: still no solution.
    assert.equal(await page.isDisabled("[data-action=solution]"), true);

    // To the laboratory and back by its tab: the exercise's address is written again.
    const entries = await page.evaluate(() => history.length);
    await page.click("#tab-lab");
    await waitForLab(page);
    await page.waitForFunction((hash) => location.hash !== hash, exerciseHash);
    assert.equal(await page.evaluate(() => history.length), entries + 1);
    await page.click("#tab-exercises");
    await page.waitForFunction((hash) => location.hash === hash, exerciseHash);
    assert.deepEqual(await work(page), checked);

    // And by Back.
    await page.click("#tab-lab");
    await page.waitForFunction((hash) => location.hash !== hash, exerciseHash);
    await page.goBack();
    await page.waitForSelector("#view-exercises:not([hidden])");
    assert.deepEqual(await work(page), checked);

    // The dialogue's tab leaves the exercise's address as it is.
    await page.click("#tab-dialogue");
    assert.equal(await page.evaluate(() => location.hash), exerciseHash);

    // A reload, then «Mi arrendo»: the solution shown, and kept.
    await page.reload();
    await page.waitForSelector("[name=answer-baseArea]");
    await page.waitForFunction(() => document.querySelector("[name=answer-resistance]").value !== "");
    assert.deepEqual(await work(page), checked);
    await page.click("[data-action=give-up]");
    assert.equal((await work(page)).solution, true);
    await page.reload();
    await page.waitForSelector("[name=answer-baseArea]");
    await page.waitForFunction(() => !document.querySelector(".exercise-solution").hidden);
    await page.fill("[name=student-name]", "Ada Lovelace");
    await page.click("[data-action=hand-in]");
    const line = await page.textContent("[data-result]");
    assert.match(
      line,
      /^Risultato di «Ada Lovelace»; classe «4C»; variante 1; Area di base: «[^»]+» – è stato usato il diametro al posto del raggio; Resistenza: «[^»]+» – corretto; Forza elettromotrice massima: nessuna risposta; .*punteggio 1\/6; soluzione vista dopo «Mi arrendo»; impostazioni tutti\/-\/1\/[^;]+; controllo [0-9A-Z]{6}$/,
    );

    // «Ricomincia l'esercizio», refused and then granted.
    page.once("dialog", (dialog) => dialog.dismiss());
    await page.click("[data-action=clear-exercise]");
    assert.equal((await work(page)).answers.resistance, row.answers.resistance);
    page.once("dialog", (dialog) => dialog.accept());
    await page.click("[data-action=clear-exercise]");
    await page.reload();
    await page.waitForSelector("[name=answer-baseArea]");
    const cleared = await work(page);
    assert.deepEqual(
      Object.values(cleared.answers).filter((answer) => answer !== ""),
      [],
    );
    assert.equal(cleared.solution, false);
    assert.deepEqual(problems, []);
    await close();
  });

  test("in a class test: no verdict, no solution; «Consegna» asks the name and gives the result, then locks", async () => {
    const teacher = await openPage(served);
    const [row] = await makeKey(teacher.page, { code: "4C", variants: 1, test: true });
    await teacher.close();
    assert.match(row.link, /&compito=1$/);
    const { page, problems, close } = await openPage(served, row.link);
    await page.waitForSelector("[name=answer-baseArea]");
    for (const hidden of ["check", "solution", "give-up"]) {
      assert.equal(await page.$(`[data-action=${hidden}]`), null, hidden);
    }
    assert.equal(await page.$(".exercise-solution"), null);
    await page.fill("[name=answer-baseArea]", String(Number(row.answers.baseArea) * 4));
    await page.press("[name=answer-baseArea]", "Enter");
    assert.equal((await work(page)).verdicts.baseArea, undefined);
    await page.click("[data-action=hand-in]");
    assert.equal(await page.isVisible("[data-result]"), false);
    await page.fill("[name=student-name]", "Bruno");
    await page.click("[data-action=hand-in]");
    const line = await page.textContent("[data-result]");
    assert.match(line, /^Risultato di «Bruno»; classe «4C»; variante 1; Area di base: «[^»]+»; Resistenza: nessuna/);
    assert.doesNotMatch(line, /diametro|corretto/);
    // The same line as a QR code, read back whole.
    const png = await page.locator(".result-qr svg[data-qr]").screenshot();
    assert.deepEqual((await qrCodeIn(page, png))?.bytes ?? null, [...Buffer.from(line, "utf8")]);
    assert.equal(await page.getAttribute("[name=answer-baseArea]", "readonly"), "");
    await page.reload();
    await page.waitForSelector("[data-result]:not([hidden])");
    assert.equal(await page.textContent("[data-result]"), line);
    assert.deepEqual(problems, []);
    await close();
  });
});

// Each variant's line as a student hands it in, with these answers, from one page opened on each link in turn.
async function linesOf(page, students) {
  const lines = [];
  for (const { link, answers, name } of students) {
    await page.evaluate((hash) => {
      location.hash = hash;
    }, new URL(link).hash);
    await page.waitForFunction(
      (hash) => location.hash === hash && document.querySelector("[name=answer-baseArea]"),
      new URL(link).hash,
    );
    for (const [field, typed] of Object.entries(answers)) {
      await page.fill(`[name=answer-${field}]`, typed);
    }
    await page.fill("[name=student-name]", name);
    await page.click("[data-action=hand-in]");
    lines.push(await page.textContent("[data-result]"));
  }
  return lines;
}

describe("the class's results", () => {
  test("pasted as they come, judged again, an edited line flagged, the mistakes counted, a CSV", async () => {
    const { page, problems, close } = await openPage(served, key[0].link);
    await page.waitForSelector("[name=answer-baseArea]");
    const diameter = (row) => String(Number(row.answers.baseArea) * 4);
    const lines = await linesOf(page, [
      {
        link: key[0].link,
        name: "Ada",
        answers: { baseArea: diameter(key[0]), resistance: key[0].answers.resistance },
      },
      { link: key[1].link, name: "Bruno", answers: { baseArea: key[1].answers.baseArea, resistance: "" } },
      { link: key[2].link, name: "Carla", answers: { baseArea: diameter(key[2]), resistance: "12abc" } },
    ]);
    await close();

    // As a chat and an e-mail deliver them: around other text, wrapped, one line twice, and one edited to say
    // its wrong answer is right.
    const wrapped = lines[1].replace(/(.{60}\S*) /g, "$1\r\n");
    const edited = lines[2].replace("è stato usato il diametro al posto del raggio", "corretto");
    const pasted = `[08:01] Ada: ${lines[0]}\nciao prof!\n\n> ${wrapped}\n\n${lines[0]}\nCarla: ${edited} grazie`;
    const teacher = await openPage(served);
    await teacher.page.click("#tab-exercises");
    await teacher.page.waitForFunction(() => document.querySelectorAll("[name=material] option").length > 1);
    await teacher.page.fill("textarea[name=results]", pasted);
    await teacher.page.click("[data-action=results]");
    await teacher.page.waitForSelector("[data-result-row]");
    const rows = await teacher.page.$$eval("[data-result-row]", (all) =>
      all.map((row) => ({
        ...row.dataset,
        verdicts: [...row.querySelectorAll("[data-verdict]")].map((cell) => cell.dataset.verdict),
      })),
    );
    const blanks = ["blank", "blank", "blank", "blank"];
    assert.deepEqual(
      rows.map(({ name, variant, score, flag, verdicts }) => ({ name, variant, score, flag, verdicts })),
      [
        { name: "Ada", variant: "1", score: "1/6", flag: "ok", verdicts: ["diameter", "ok", ...blanks] },
        { name: "Bruno", variant: "2", score: "1/6", flag: "ok", verdicts: ["ok", "blank", ...blanks] },
        { name: "Carla", variant: "3", score: "0/6", flag: "check", verdicts: ["diameter", "unreadable", ...blanks] },
      ],
    );
    assert.equal(
      await teacher.page.textContent("[data-mistake-count=diameter]"),
      "2 studenti: diametro al posto del raggio",
    );
    const [download] = await Promise.all([
      teacher.page.waitForEvent("download"),
      teacher.page.click("[data-action=results-csv]"),
    ]);
    const csv = readFileSync(await download.path(), "utf8");
    const csvLines = csv.split("\r\n");
    assert.ok(csv.startsWith("\ufeffStudente;Classe;Variante;Area di base;Resistenza;"), csvLines[0]);
    assert.match(csvLines[1], /^Ada;4C;1;diametro;corretta;(nessuna risposta;){4}1;6;non vista;ok$/);
    assert.match(csvLines[3], /;da controllare: riga modificata o rovinata$/);
    assert.deepEqual(problems, []);
    assert.deepEqual(teacher.problems, []);
    await teacher.close();
  });
});
