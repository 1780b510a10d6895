// The sign convention of every exercise, in one line and a small picture
// drawn as the laboratory's is: the bar upright, B > 0 into the sheet
// (crosses), v > 0 to the right, the ddp the upper end's potential minus the
// lower end's. Sheets, the student's view and Moodle's text all show it.

import { texts } from "./texts.js";

const svgSpace = "http://www.w3.org/2000/svg";

/**
 * @param {string} name @param {Record<string, string | number>} attributes @param {string} [text]
 */
function drawn(name, attributes, text) {
  const made = document.createElementNS(svgSpace, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, String(value));
  }
  if (text !== undefined) {
    made.textContent = text;
  }
  return made;
}

/** The picture alone, its colours and sizes in its own attributes (Moodle keeps no style sheet). */
export function conventionPicture() {
  const e = texts.exercises;
  const svg = drawn("svg", {
    xmlns: svgSpace,
    viewBox: "0 0 240 80",
    width: 240,
    height: 80,
    role: "img",
    "aria-label": e.conventionPicture,
    class: "convention-picture",
    "font-family": "sans-serif",
    "font-size": 11,
  });
  const crosses = [14, 34].flatMap((x) => [18, 40, 62].map((y) => `M${x - 4} ${y - 4}l8 8m0 -8l-8 8`));
  svg.append(
    drawn("path", { d: crosses.join(""), stroke: "#555", "stroke-width": 1.2, fill: "none" }),
    drawn("text", { x: 4, y: 78, fill: "#000" }, "B > 0"),
    drawn("rect", { x: 56, y: 8, width: 6, height: 62, fill: "#b87333", stroke: "#000", "stroke-width": 0.8 }),
    drawn("text", { x: 66, y: 16, fill: "#000" }, e.conventionUpper),
    drawn("text", { x: 66, y: 70, fill: "#000" }, e.conventionLower),
    drawn("path", { d: "M66 40h34m-6 -4l6 4l-6 4", stroke: "#000", "stroke-width": 1.5, fill: "none" }),
    drawn("text", { x: 104, y: 44, fill: "#000" }, "v > 0"),
    drawn("text", { x: 96, y: 66, fill: "#000" }, e.conventionDdp),
  );
  return svg;
}

/** The line and the picture, as a sheet or the student's view shows them. */
export function conventionFigure() {
  const figure = document.createElement("figure");
  figure.className = "convention";
  figure.dataset.convention = "";
  const caption = document.createElement("figcaption");
  caption.textContent = texts.exercises.convention;
  figure.append(conventionPicture(), caption);
  return figure;
}
