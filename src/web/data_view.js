// The laboratory's data out: the bar's inputs, its readings and its curve
// as a file a spreadsheet opens, made by the program.

import { inputs } from "./lab_state.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

/** @param {Lab} lab */
export function dataView(lab) {
  const download = document.querySelector("[data-action=csv]");
  download?.addEventListener("click", () => {
    if (!lab.running() || lab.state.shown === null) {
      return;
    }
    const words = [...inputs.map((input) => texts.inputLabels[input.key]), ...texts.dataTableWords];
    const text = lab.dataTable(words);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8" }));
    link.download = texts.dataFileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href));
  });
}
