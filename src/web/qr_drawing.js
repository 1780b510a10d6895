// A link as a QR code, drawn as SVG: the modules come from uqr (nayuki's
// generator), the drawing is one path, so that forty of them lay out fast
// and print sharp at any size.

import { encode } from "uqr";

const svgSpace = "http://www.w3.org/2000/svg";
// The standard's quiet zone: four modules of white around the symbol, which
// a phone's camera needs to find it on a printed page.
const quietZone = 4;

/**
 * The QR code of `link`, its element marked with data-qr and the link it holds.
 * @param {string} link @param {string} label what the code opens, for a screen reader
 * @returns {SVGSVGElement}
 */
export function qrDrawing(link, label) {
  // Level M: a page folded or smudged in a bag still reads.
  const { size, data } = encode(link, { ecc: "M", border: quietZone });
  const svg = document.createElementNS(svgSpace, "svg");
  svg.setAttribute("viewBox", `0 0 ${size} ${size}`);
  svg.setAttribute("class", "qr");
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", label);
  svg.setAttribute("shape-rendering", "crispEdges");
  svg.dataset.qr = "";
  svg.dataset.link = link;
  const background = document.createElementNS(svgSpace, "rect");
  background.setAttribute("width", String(size));
  background.setAttribute("height", String(size));
  background.setAttribute("fill", "#fff");
  const modules = document.createElementNS(svgSpace, "path");
  modules.setAttribute("d", modulesPath(data));
  modules.setAttribute("fill", "#000");
  svg.append(background, modules);
  return svg;
}

/**
 * Each row's runs of dark modules as one rectangle each.
 * @param {boolean[][]} data
 */
function modulesPath(data) {
  /** @type {string[]} */
  const runs = [];
  data.forEach((row, y) => {
    let x = 0;
    while (x < row.length) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const start = x;
      while (x < row.length && row[x]) {
        ++x;
      }
      runs.push(`M${start} ${y}h${x - start}v1h${start - x}z`);
    }
  });
  return runs.join("");
}
