// Comparing bars: the current curve kept as a faint trace, the traces
// cleared, and the axes fixed on the scale they have, so that a change of
// the bar shows as a change of the curve's size.

import { byId } from "./dom.js";
import { onRails } from "./lab_state.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

/** @param {string} selector */
function button(selector) {
  const element = document.querySelector(selector);
  if (!(element instanceof HTMLButtonElement)) {
    throw new Error(`the page has no button ${selector}`);
  }
  return element;
}

/** @param {Lab} lab */
export function compareView(lab) {
  const keep = button("[data-action=keep]");
  const clear = button("[data-action=clear]");
  const fixed = /** @type {HTMLInputElement} */ (byId("view-lab").querySelector("[name=fixedAxes]"));
  keep.addEventListener("click", () => lab.keepCurve());
  clear.addEventListener("click", () => lab.clearKept());
  fixed.addEventListener("change", () => lab.fixAxes(fixed.checked));

  lab.observe((state, changed) => {
    if (changed.has("kept")) {
      clear.disabled = state.kept.length === 0;
    }
    if (changed.has("frame")) {
      fixed.checked = state.frame !== null;
    }
    // On rails the isolated bar's curve, and its buttons, are not shown: its curve is not worked out
    // for them; the way back changes what is shown, and they follow.
    if (changed.has("shown") && !onRails(state)) {
      keep.disabled = state.shown?.charging.curve === null;
    }
  });
}
