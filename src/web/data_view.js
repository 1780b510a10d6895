// The laboratory's data out: the bar's inputs, its readings and its curve
// as a file a spreadsheet opens, made by the program.

import { inputs, onRails } from "./lab_state.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

/** @param {Lab} lab */
export function dataView(lab) {
  // The isolated bar's button, and the bar on rails'.
  for (const download of document.querySelectorAll("[data-action=csv]")) {
    download.addEventListener("click", save);
  }
  function save() {
    if (!lab.running() || lab.state.shown === null) {
      return;
    }
    const words = [...inputs.map((input) => texts.inputLabels[input.key]), ...texts.dataTableWords];
    const text = onRails(lab.state) ? lab.railsDataTable(texts.railsTableWords) : lab.dataTable(words);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8" }));
    link.download = texts.dataFileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href));
  }
}
