// A class as a Moodle XML file: one category named after the class code and
// one cloze question per variant, whose parts hold the program's digits, the
// absolute tolerances and the named mistakes the page's judge names. The
// question's HTML is built as elements and serialised, then held in CDATA as
// Moodle's own export writes it, so that nothing typed is read as markup and
// no space or character is lost on import.

import { conventionPicture } from "./sign_convention.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").VariantRecord} VariantRecord */
/** @typedef {import("./bridge.js").Answer} Answer */

// Moodle keeps a question's name to 255 characters.
const longestName = 255;

// The sign convention's picture, a file of each question's text as Moodle's
// XML format embeds one: the text's image names it under @@PLUGINFILE@@.
const conventionFile = "convenzione.svg";

/** The picture's file as base64, as the format holds it. */
function conventionBase64() {
  const bytes = new TextEncoder().encode(new XMLSerializer().serializeToString(conventionPicture()));
  return btoa(Array.from(bytes, (byte) => String.fromCharCode(byte)).join(""));
}

/**
 * Why a class code cannot make a Moodle file (and the links), or "" when it can: a character that
 * XML cannot hold or that Moodle takes out of names and categories, named in the message.
 * @param {string} code
 */
export function classCodeRefusal(code) {
  // A lone half of a surrogate pair is no character at all: encoded for a link, it throws.
  const lone = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.exec(code);
  if (lone !== null) {
    return texts.exercises.classCodeCharacter(unicodeName(lone[0]));
  }
  for (const character of code) {
    const point = /** @type {number} */ (character.codePointAt(0));
    const control = point < 0x20 || (point >= 0x7f && point < 0xa0);
    const nonCharacter = (point >= 0xfdd0 && point <= 0xfdef) || (point & 0xfffe) === 0xfffe;
    if (control || nonCharacter) {
      return texts.exercises.classCodeCharacter(unicodeName(character));
    }
    if (character === "<" || character === ">") {
      return texts.exercises.classCodeMarkup(character);
    }
  }
  return "";
}

/** @param {string} character */
function unicodeName(character) {
  const point = /** @type {number} */ (character.codePointAt(0));
  return `U+${point.toString(16).toUpperCase().padStart(4, "0")}`;
}

/**
 * The category's path. Moodle splits a path at each single `/` and reads `//` as a slash in a
 * name; a slash at either end of the name would meet the path's own and be read otherwise, so the
 * name goes without it, and a name Moodle takes for its own top category, or none left, is named
 * as the class; a name past 255 characters is cut and marked with an ellipsis.
 * @param {string} code
 */
export function categoryPath(code) {
  const ends = /^\/+|\/+$/g;
  const name = code.replace(ends, "");
  const kept = name === "" || name.toLowerCase() === "top" ? texts.exercises.moodleCategory(name) : name;
  // Moodle keeps a category's name to 255 characters too.
  const cut = [...kept].length <= longestName ? kept : `${[...kept].slice(0, longestName - 1).join("")}…`;
  return `$course$/top/${cut.replace(ends, "").replaceAll("/", "//")}`;
}

/**
 * A question's name within Moodle's 255 characters, its "– variante N" kept whole: a longer code
 * is cut, at a character, and marked with an ellipsis.
 * @param {string} code @param {number} number
 */
export function questionName(code, number) {
  const whole = texts.exercises.moodleName(code, number);
  if ([...whole].length <= longestName) {
    return whole;
  }
  const room = longestName - [...texts.exercises.moodleName("", number)].length - 1;
  return texts.exercises.moodleName(`${[...code].slice(0, room).join("")}…`, number);
}

/**
 * A text as a cloze part's feedback holds it: the characters the cloze syntax reads are escaped.
 * @param {string} text
 */
function clozeText(text) {
  return text.replace(/[\\}#~/"]/g, (character) => `\\${character}`);
}

/**
 * A NUMERICAL part: the right answer first, then each named mistake worth 0 % with the page's
 * words for it, then any other answer, "Non corretto". Moodle tries them in this order and takes
 * the first whose interval holds the answer, as the page's judge names the first mistake.
 * @param {Answer} answer
 */
export function numericalPart(answer) {
  const verdicts = texts.exercises.verdicts;
  const right = `=${answer.answer.text}:${answer.tolerance.text}#${clozeText(verdicts.ok)}`;
  const mistakes = answer.mistakes.map(
    (mistake) => `%0%${mistake.value.text}:${mistake.tolerance.text}#${clozeText(verdicts[mistake.verdict])}`,
  );
  return `{1:NUMERICAL:${[right, ...mistakes, `%0%*#${clozeText(verdicts.wrong)}`].join("~")}}`;
}

/** @typedef {(variant: VariantRecord) => HTMLElement} Drawn */

/**
 * The question's text, its parts and the worked solution, as HTML.
 * @param {VariantRecord} variant @param {(key: string) => string} partName
 * @param {{ values: Drawn, solution: Drawn }} views the sheet's values and the worked report
 */
function questionHtml(variant, partName, views) {
  // Built in a document of its own, which loads nothing: the picture's address is Moodle's, not the page's.
  const inert = document.implementation.createHTMLDocument("");
  const text = inert.createElement("div");
  const values = views.values(variant);
  /** @param {string} said */
  const paragraph = (said) => {
    const made = document.createElement("p");
    made.textContent = said;
    return made;
  };
  const parts = document.createElement("ul");
  for (const answer of variant.answers) {
    const item = document.createElement("li");
    // Cloze reads its own braces and colons; the digits hold none.
    item.textContent = `${partName(answer.key)}: ${numericalPart(answer)} ${answer.unit}`;
    parts.append(item);
  }
  const picture = inert.createElement("p");
  const image = inert.createElement("img");
  const shown = { src: `@@PLUGINFILE@@/${conventionFile}`, alt: texts.exercises.conventionPicture };
  for (const [name, value] of Object.entries({ ...shown, width: "240", height: "80" })) {
    image.setAttribute(name, value);
  }
  picture.append(image);
  text.append(
    paragraph(texts.exercises.sheetIntro),
    paragraph(texts.exercises.convention),
    picture,
    values,
    paragraph(texts.exercises.moodleQuestions),
    paragraph(texts.exercises.answerForms),
    parts,
  );
  return { question: text.innerHTML, feedback: views.solution(variant).outerHTML };
}

/**
 * @param {string} code @param {VariantRecord[]} variants
 * @param {(variant: VariantRecord, key: string) => string} partName
 * @param {{ values: Drawn, solution: Drawn }} views the values as a sheet states them, and the worked
 *   solution as the report writes it
 * @returns {string} the file's text
 */
export function moodleXml(code, variants, partName, views) {
  const xml = document.implementation.createDocument(null, "quiz");
  const quiz = xml.documentElement;
  /** @param {Element} parent @param {string} name @param {string} [text] @param {Record<string, string>} [attributes] */
  const child = (parent, name, text, attributes = {}) => {
    const element = xml.createElementNS(null, name);
    for (const [key, value] of Object.entries(attributes)) {
      element.setAttribute(key, value);
    }
    if (text !== undefined) {
      const held = xml.createElementNS(null, "text");
      // A CDATA section ends at "]]>": one that holds it is split after its "]]".
      const pieces = text.split("]]>");
      pieces.forEach((piece, i) => {
        const before = i === 0 ? "" : ">";
        const after = i === pieces.length - 1 ? "" : "]]";
        held.append(xml.createCDATASection(`${before}${piece}${after}`));
      });
      element.append(held);
    }
    parent.append(element);
    return element;
  };
  const picture = conventionBase64();
  const category = child(quiz, "question", undefined, { type: "category" });
  child(category, "category", categoryPath(code));
  for (const variant of variants) {
    const question = child(quiz, "question", undefined, { type: "cloze" });
    const html = questionHtml(variant, (key) => partName(variant, key), views);
    child(question, "name", questionName(code, variant.number));
    const text = child(question, "questiontext", html.question, { format: "html" });
    const file = child(text, "file", undefined, { name: conventionFile, path: "/", encoding: "base64" });
    file.textContent = picture;
    child(question, "generalfeedback", html.feedback, { format: "html" });
    const penalty = child(question, "penalty");
    penalty.textContent = "0.3333333";
    const hidden = child(question, "hidden");
    hidden.textContent = "0";
  }
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(xml)}\n`;
}
