// The laboratory's data out: the bar's inputs, its readings and its curve
// as a file a spreadsheet opens, made by the program.

import { barOf, inputs } from "./lab_state.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./bridge.js").LabProgram} LabProgram */

/**
 * @param {Lab} lab
 * @param {() => LabProgram | null} programOf
 */
export function dataView(lab, programOf) {
  const download = document.querySelector("[data-action=csv]");
  download?.addEventListener("click", () => {
    const program = programOf();
    if (program === null || lab.state.shown === null) {
      return;
    }
    const instants = lab.state.shown.readings.map((reading) => reading.instant.value);
    const words = [...inputs.map((input) => texts.inputLabels[input.key]), ...texts.dataTableWords];
    const text = program.dataTable(barOf(lab.state), instants, words);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8" }));
    link.download = texts.dataFileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href));
  });
}
