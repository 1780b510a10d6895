// The Moodle file as Moodle reads it, checked against Moodle's documented
// formats: the XML import's <text> in CDATA, its category path ($course$/top/
// then names split at each single "/", "//" a slash within a name), question
// names of at most 255 characters, and the cloze NUMERICAL syntax
// {1:NUMERICAL:=value:tolerance#feedback~%0%value:tolerance#feedback~%0%*#feedback},
// whose answers are tried in order, the first whose interval holds the answer
// giving the grade and the feedback. Each hostile class code is either refused
// in the field with a message naming it, or makes a well-formed file (xmllint)
// whose questions Moodle keeps apart; each named mistake of the file is the
// one the page names for the same answer.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { fillClassForm } from "./page_lab_support.mjs";
import { openPage, outputDir, startPageServer } from "./page_support.mjs";

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

/** A category path as the format's documentation describes it: its names, "//" a slash in one. */
function categoryNames(text) {
  const names = [""];
  for (let i = 0; i < text.length; i += 1) {
    if (text[i] === "/" && text[i + 1] === "/") {
      names[names.length - 1] += "/";
      i += 1;
    } else if (text[i] === "/") {
      names.push("");
    } else {
      names[names.length - 1] += text[i];
    }
  }
  return names;
}

/** The parts of a cloze text: each part's answers, split at "~" not escaped, as the syntax reads them. */
function clozeParts(text) {
  return [...text.matchAll(/\{1:NUMERICAL:((?:\\.|[^\\}])*)\}/g)].map((match) =>
    match[1].split(/(?<!\\)~/).map((answer) => {
      const parsed = /^(=|%(\d+)%)((?:\\.|[^#\\])*)(?:#(.*))?$/s.exec(answer);
      assert.ok(parsed, answer);
      const grade = parsed[1] === "=" ? 100 : Number(parsed[2]);
      const feedback = (parsed[4] ?? "").replace(/\\(.)/g, "$1");
      if (parsed[3] === "*") {
        return { grade, any: true, feedback };
      }
      const [value, tolerance] = parsed[3].split(":").map(Number);
      return { grade, low: value - tolerance, high: value + tolerance, value, feedback };
    }),
  );
}

async function makeSet(page, code, { instants = "1τ", variants = 3, check = [] } = {}) {
  await fillClassForm(page, { check, instants, variants, code: "" });
  // Typed in the page from its UTF-16 units: a lone surrogate would not survive the trip as a string.
  const units = [...Array(code.length).keys()].map((i) => code.charCodeAt(i));
  await page.evaluate((codeUnits) => {
    /** @type {HTMLInputElement} */ (document.querySelector("[name=classCode]")).value = String.fromCharCode(
      ...codeUnits,
    );
    document.querySelector(".exercise-status").textContent = "";
  }, units);
  await page.click("[data-action=make]");
  await page.waitForFunction(() => document.querySelector(".exercise-status").textContent !== "");
  return page.textContent(".exercise-status");
}

async function moodleFile(page, name) {
  const download = page.waitForEvent("download");
  await page.click("[data-action=moodle]");
  const file = await (await download).path();
  const text = readFileSync(file, "utf8");
  writeFileSync(path.join(outputDir, `moodle-${name}.xml`), text);
  // Well-formed as a strict XML reader sees it; xmllint exits non-zero otherwise.
  execFileSync("xmllint", ["--noout", file]);
  return text;
}

/** The file's questions as the browser's XML reader gives them, and the raw <text> elements. */
function readMoodle(page, text) {
  return page.evaluate((xmlText) => {
    const xml = new DOMParser().parseFromString(xmlText, "application/xml");
    const textOf = (element) => element?.querySelector(":scope > text")?.textContent ?? null;
    return {
      error: xml.querySelector("parsererror")?.textContent ?? null,
      category: textOf(xml.querySelector("question[type=category] > category")),
      questions: [...xml.querySelectorAll("question[type=cloze]")].map((question) => ({
        name: textOf(question.querySelector(":scope > name")),
        text: textOf(question.querySelector(":scope > questiontext")),
        feedback: textOf(question.querySelector(":scope > generalfeedback")),
      })),
      // Every <text> held as CDATA, as Moodle's own export writes it.
      texts: [...xml.querySelectorAll("text")].map((element) =>
        [...element.childNodes].every((node) => node.nodeType === Node.CDATA_SECTION_NODE),
      ),
    };
  }, text);
}

describe("class codes a teacher may paste", () => {
  const refused = [
    ["A&B <C> x<y", "«<»"],
    ["4B>", "«>»"],
    ["4B\u0007", "U+0007"],
    ["\u001b[31m4B", "U+001B"],
    ["4B\ufffe", "U+FFFE"],
    ["4\u0000B", "U+0000"],
    ["4B\ud800", "U+D800"],
    ["\udc004B", "U+DC00"],
    ["4B\u0085", "U+0085"],
  ];
  const long = `${"4B-fisica ".repeat(30)}fine`;
  // The code, the category's last name a teacher expects, and a word its questions' names keep.
  const taken = [
    ["/4B", "4B"],
    ["//4B", "4B"],
    ["4B/", "4B"],
    ["4B/fisica", "4B/fisica"],
    ["top", "Classe top"],
    ["Top", "Classe Top"],
    ["/", "Classe"],
    ["A&B x]]y", "A&B x]]y"],
    ["Ω è\u00a0→ 𝔸", "Ω è\u00a0→ 𝔸"],
    [long, `${[...long].slice(0, 254).join("")}…`],
  ];

  test("each refused in the field with a message naming it, and nothing made", async () => {
    const { page, problems, close } = await openPage(served);
    for (const [code, named] of refused) {
      const status = await makeSet(page, code);
      assert.ok(status.includes(named), `${JSON.stringify(code)}: ${status}`);
      assert.equal(await page.locator("tr[data-variant]").count(), 0, JSON.stringify(code));
    }
    assert.deepEqual(problems, []);
    await close();
  });

  test("each taken makes a well-formed file: text in CDATA, the expected category, names kept apart", async () => {
    const { page, problems, close } = await openPage(served);
    for (const [i, [code, category]] of taken.entries()) {
      const status = await makeSet(page, code);
      assert.match(status, /Preparate 3 varianti/, JSON.stringify(code));
      const file = await moodleFile(page, `code-${i}`);
      const read = await readMoodle(page, file);
      assert.equal(read.error, null);
      assert.ok(
        read.texts.every((cdata) => cdata),
        `${JSON.stringify(code)}: every <text> in CDATA`,
      );
      const names = categoryNames(read.category);
      assert.deepEqual(names.slice(0, 2), ["$course$", "top"], read.category);
      assert.deepEqual(names.slice(2), [category], `${JSON.stringify(code)}: ${read.category}`);
      const questionNames = read.questions.map((question) => question.name);
      assert.equal(new Set(questionNames).size, 3, questionNames.join(" | "));
      questionNames.forEach((name, n) => {
        assert.ok([...name].length <= 255, `${[...name].length} characters`);
        assert.ok(name.endsWith(`– variante ${n + 1}`), name);
        assert.ok(name.startsWith(code.slice(0, 20)), name);
      });
      // The HTML inside keeps a space before a character beyond ASCII, as typed.
      assert.match(read.questions[0].text, /<\/li>/);
      assert.doesNotMatch(read.questions[0].text, /[^\s]Ω·m/);
    }
    assert.deepEqual(problems, []);
    await close();
  });
});

describe("the parts as Moodle grades them", () => {
  test("right answer first, each named mistake at 0 % with the page's words, then «Non corretto»", async () => {
    const { page, problems, close } = await openPage(served);
    await makeSet(page, "4B", { instants: "1τ; 4.6τ", variants: 2 });
    const file = await moodleFile(page, "mistakes");
    const read = await readMoodle(page, file);
    const key = await page.$$eval("tr[data-variant]", (rows) =>
      rows.map((row) => ({
        link: row.querySelector("a").href,
        answers: Object.fromEntries(
          [...row.querySelectorAll("[data-answer]")].map((cell) => [cell.dataset.answer, cell.textContent]),
        ),
      })),
    );
    const question = read.questions[0];
    assert.match(question.text, /come 1,39e-15 oppure 1,39×10\^-15 \(con la virgola o il punto\), nell'unità indicata/);
    const parts = clozeParts(question.text);
    const keys = Object.keys(key[0].answers);
    assert.equal(parts.length, keys.length);
    const named = new Set();
    /** @type {Array<[string, number, string]>} */
    const typed = [];
    parts.forEach((answers, i) => {
      const [right, ...rest] = answers;
      assert.equal(right.grade, 100);
      assert.equal(right.feedback, "Corretto.");
      assert.equal(String(right.value), String(Number(key[0].answers[keys[i]])));
      const last = rest.pop();
      assert.deepEqual(last, { grade: 0, any: true, feedback: "Non corretto." });
      for (const mistake of rest) {
        assert.equal(mistake.grade, 0);
        assert.ok(
          mistake.high < right.low || mistake.low > right.high,
          `${keys[i]}: ${mistake.value} meets the right one`,
        );
        named.add(mistake.feedback);
        // What Moodle says for this answer: the first answer whose interval holds it.
        const first = answers.find((each) => !each.any && each.low <= mistake.value && mistake.value <= each.high);
        typed.push([keys[i], mistake.value, first.feedback]);
      }
    });
    for (const words of [
      "Il valore assoluto è giusto, ma il segno è sbagliato.",
      "È stato usato il diametro al posto del raggio.",
      "Il raggio va espresso in metri: è stato usato in millimetri o in centimetri.",
      "Manca π nell'area di base, e quindi in ciò che ne segue.",
      "Sono stati confusi τ = R C e il tempo per la ddpmax, 4.6 τ.",
      "A 4.6 τ la ddp è il 99 % di femmax, non femmax.",
      "Le cifre sono giuste, ma la potenza di dieci è sbagliata.",
    ]) {
      assert.ok(named.has(words), words);
    }

    // The page names the same mistake for each of those answers, a field at a time.
    const student = await openPage(served, key[0].link);
    await student.page.waitForSelector("[name=answer-resistance]");
    const byField = new Map();
    for (const entry of typed) {
      byField.set(entry[0], [...(byField.get(entry[0]) ?? []), entry]);
    }
    const rounds = Math.max(...[...byField.values()].map((list) => list.length));
    for (let round = 0; round < rounds; round += 1) {
      const asked = [...byField.entries()].filter(([, list]) => list.length > round);
      for (const [field, list] of asked) {
        await student.page.fill(`[name=answer-${field}]`, String(list[round][1]));
      }
      await student.page.click("[data-action=check]");
      for (const [field, list] of asked) {
        const words = await student.page.textContent(`[data-verdict-for=${field}]`);
        assert.equal(words, list[round][2], `${field} = ${list[round][1]}`);
      }
    }
    // The forms the question recommends are read by the page too.
    const resistance = key[0].answers.resistance;
    const [digits, power] = Number(resistance).toExponential(5).split("e");
    for (const form of [resistance.replace(".", ","), `${digits.replace(".", ",")}×10^${Number(power)}`]) {
      await student.page.fill("[name=answer-resistance]", form);
      await student.page.click("[data-action=check]");
      assert.equal(await student.page.getAttribute("[data-verdict-for=resistance]", "data-verdict"), "ok", form);
    }
    assert.deepEqual(student.problems, []);
    await student.close();
    assert.deepEqual(problems, []);
    await close();
  });

  test("the worked solution keeps its lines, in Moodle's feedback and on the page", async () => {
    const { page, problems, close } = await openPage(served);
    await makeSet(page, "4B", { variants: 1 });
    const read = await readMoodle(page, await moodleFile(page, "feedback"));
    const link = await page.getAttribute("tr[data-variant] a", "href");
    // Laid out with no style sheet of the page's, as Moodle shows it.
    const shown = await page.evaluate((html) => {
      const frame = document.createElement("iframe");
      document.body.append(frame);
      frame.contentDocument.body.innerHTML = html;
      const text = frame.contentDocument.body.innerText;
      frame.remove();
      return text;
    }, read.questions[0].feedback);
    assert.match(shown, /F\s*\n\s*dove E = /);
    assert.doesNotMatch(shown, /Fdove/);
    const student = await openPage(served, link);
    await student.page.waitForSelector("[name=answer-resistance]");
    await student.page.click("[data-action=give-up]");
    const solution = await student.page.innerText(".exercise-solution");
    assert.match(solution, /F\s*\n\s*dove E = /);
    await student.close();
    assert.deepEqual(problems, []);
    await close();
  });

  test("a τ multiple past six digits is one instant in the key, the link, the file and the page", async () => {
    const { page, problems, close } = await openPage(served);
    await makeSet(page, "4B", { instants: "0.1234567τ", variants: 1, check: ["femmax"] });
    const link = await page.getAttribute("tr[data-variant] a", "href");
    assert.match(decodeURIComponent(new URL(link).hash), /istanti=0\.123457τ/);
    const keyed = await page.textContent("[data-answer=ddp-1]");
    const read = await readMoodle(page, await moodleFile(page, "instant"));
    const ddpPart = clozeParts(read.questions[0].text).at(-1);
    assert.equal(String(ddpPart[0].value), String(Number(keyed)));
    const student = await openPage(served, link);
    await student.page.waitForSelector("[name=answer-ddp-1]");
    await student.page.fill("[name=answer-ddp-1]", keyed);
    await student.page.click("[data-action=check]");
    assert.equal(await student.page.getAttribute("[data-verdict-for=ddp-1]", "data-verdict"), "ok");
    await student.page.click("[data-action=give-up]");
    assert.ok((await student.page.textContent(".exercise-solution")).includes(`${keyed} V`));
    await student.close();
    assert.deepEqual(problems, []);
    await close();
  });
});
