// Writes the page's own words (pageTexts) as a CMake script that sets
// text_KEY for each, escaped for HTML, for make_page.cmake to put into the
// template: node page_texts.mjs OUTPUT.

import { writeFileSync } from "node:fs";

import { pageTexts } from "./texts.js";

/** @type {Record<string, string>} */
const entities = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };

const lines = Object.entries(pageTexts).map(([key, text]) => {
  const html = text.replace(/[&<>"]/g, (character) => entities[character]);
  // A bracket argument holds any text but its own closing bracket.
  if (html.includes("]==]")) {
    throw new Error(`the page's text ${key} cannot be written`);
  }
  return `set(text_${key} [==[${html}]==])\n`;
});
writeFileSync(process.argv[2], lines.join(""));
