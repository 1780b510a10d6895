// A class as a Moodle XML file: one category named after the class code and
// one cloze question per variant, whose parts hold the program's digits and
// the absolute tolerances. The question's HTML is built as elements and
// serialised, then held as the text of its XML element, so that nothing typed
// is ever read as markup.

import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").VariantRecord} VariantRecord */

/**
 * The category's path: Moodle splits a path at each single `/`, and reads `//` as a slash
 * in a name.
 * @param {string} code
 */
function categoryPath(code) {
  return `$course$/top/${code.replaceAll("/", "//")}`;
}

/** @typedef {(variant: VariantRecord) => HTMLElement} Drawn */

/**
 * The question's text, its parts and the worked solution, as HTML.
 * @param {VariantRecord} variant @param {(key: string) => string} questionName
 * @param {{ values: Drawn, solution: Drawn }} views the sheet's values and the worked report
 */
function questionHtml(variant, questionName, views) {
  const text = document.createElement("div");
  const values = views.values(variant);
  const intro = document.createElement("p");
  intro.textContent = texts.exercises.sheetIntro;
  const ask = document.createElement("p");
  ask.textContent = texts.exercises.moodleQuestions;
  const parts = document.createElement("ul");
  for (const answer of variant.answers) {
    const item = document.createElement("li");
    // Cloze reads its own braces and colons; the digits hold none.
    item.textContent = `${questionName(answer.key)}: {1:NUMERICAL:=${answer.answer.text}:${answer.tolerance.text}} ${answer.unit}`;
    parts.append(item);
  }
  text.append(intro, values, ask, parts);
  return { question: text.innerHTML, feedback: views.solution(variant).outerHTML };
}

/**
 * @param {string} code @param {VariantRecord[]} variants
 * @param {(variant: VariantRecord, key: string) => string} questionName
 * @param {{ values: Drawn, solution: Drawn }} views the values as a sheet states them, and the worked
 *   solution as the report writes it
 * @returns {string} the file's text
 */
export function moodleXml(code, variants, questionName, views) {
  const xml = document.implementation.createDocument(null, "quiz");
  const quiz = xml.documentElement;
  /** @param {Element} parent @param {string} name @param {string} [text] @param {Record<string, string>} [attributes] */
  const child = (parent, name, text, attributes = {}) => {
    const element = xml.createElementNS(null, name);
    for (const [key, value] of Object.entries(attributes)) {
      element.setAttribute(key, value);
    }
    if (text !== undefined) {
      element.append(xml.createElementNS(null, "text"));
      /** @type {Element} */ (element.lastChild).textContent = text;
    }
    parent.append(element);
    return element;
  };
  const category = child(quiz, "question", undefined, { type: "category" });
  child(category, "category", categoryPath(code));
  for (const variant of variants) {
    const question = child(quiz, "question", undefined, { type: "cloze" });
    const html = questionHtml(variant, (key) => questionName(variant, key), views);
    child(question, "name", texts.exercises.moodleName(code, variant.number));
    child(question, "questiontext", html.question, { format: "html" });
    child(question, "generalfeedback", html.feedback, { format: "html" });
    const penalty = child(question, "penalty");
    penalty.textContent = "0.3333333";
    const hidden = child(question, "hidden");
    hidden.textContent = "0";
  }
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(xml)}\n`;
}
