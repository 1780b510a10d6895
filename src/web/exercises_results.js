// The teacher's «Risultati della classe»: the students' result lines pasted
// as they came, one row per student judged again by the program (never by
// the verdicts the line says), a flag on a line whose check code does not
// match, the class's count of each named mistake, printed or as a CSV.

import { element } from "./dom.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./bridge.js").ClassResults} ClassResults */
/** @typedef {import("./bridge.js").ResultRow} ResultRow */

/** Each row's answer's verdict as the table says it: a blank answer is none, not one unread. */
/** @param {ResultRow["answers"][number]} answer */
function verdictOf(answer) {
  return answer.blank ? "blank" : answer.verdict;
}

/** The questions' keys of all the rows, in the order they first come. */
/** @param {ResultRow[]} rows */
function questionKeys(rows) {
  return [...new Set(rows.flatMap((row) => row.answers.map((answer) => answer.key)))];
}

/** The table's cells, a header first: what the printed table and the CSV both hold. */
/** @param {ClassResults} results @param {(key: string) => string} named */
export function resultCells(results, named) {
  const e = texts.exercises;
  const keys = questionKeys(results.rows);
  const head = [e.studentColumn, e.codeColumn, e.variantColumn, ...keys.map(named), e.rightColumn, e.totalColumn];
  const rows = results.rows.map((row) => [
    row.name,
    row.code,
    String(row.variant),
    ...keys.map((key) => {
      const answer = row.answers.find((each) => each.key === key);
      return answer === undefined ? "" : e.verdictShort[verdictOf(answer)];
    }),
    String(row.right),
    String(row.total),
    e.seenWords[row.seen],
    e.flagWords[row.flag],
  ]);
  return [[...head, e.seenColumn, e.flagColumn], ...rows];
}

/**
 * @param {HTMLElement} box where the section goes, after what it holds
 * @param {Lab} lab the page's state, through which the program judges
 */
export function resultsView(box, lab) {
  const e = texts.exercises;
  const section = element("section", { class: "exercise-results", "aria-labelledby": "exercise-results-title" });
  const form = element("form", { class: "exercises-form", autocomplete: "off" });
  const pasted = /** @type {HTMLTextAreaElement} */ (
    element("textarea", { id: "exercise-results", name: "results", rows: "8", spellcheck: "false" })
  );
  const read = element("button", { type: "submit", "data-action": "results" }, e.results);
  const csv = /** @type {HTMLButtonElement} */ (
    element("button", { type: "button", "data-action": "results-csv", disabled: "" }, e.resultsCsv)
  );
  const print = /** @type {HTMLButtonElement} */ (
    element("button", { type: "button", "data-action": "print-results", disabled: "" }, e.printResults)
  );
  const actions = element("p", { class: "exercise-actions" });
  actions.append(read, csv, print);
  const status = element("p", { role: "status", class: "exercise-status" });
  const label = element("p", { class: "exercise-field" });
  label.append(element("label", { for: pasted.id }, e.resultsLabel), pasted);
  form.append(label, actions, status);
  const table = element("div", { class: "results-table" });
  const mistakes = element("div", { class: "results-mistakes" });
  section.append(
    element("h2", { id: "exercise-results-title" }, e.resultsTitle),
    element("p", { class: "hint" }, e.resultsHint),
    form,
    table,
    mistakes,
  );
  box.append(section);

  // A question's name as the table heads it: the report's, or the ddp's by its number.
  /** @param {string} key */
  const named = (key) => texts.quantityNames[key] ?? texts.railsQuantityNames[key] ?? key;

  /** @param {ClassResults} results */
  const draw = (results) => {
    const cells = resultCells(results, named);
    const keys = questionKeys(results.rows);
    const grid = element("table");
    const headRow = element("tr");
    for (const title of cells[0]) {
      headRow.append(element("th", { scope: "col" }, title));
    }
    const head = element("thead");
    head.append(headRow);
    const body = element("tbody");
    results.rows.forEach((row, i) => {
      const line = element("tr", {
        "data-result-row": "",
        "data-name": row.name,
        "data-variant": String(row.variant),
        "data-score": `${row.right}/${row.total}`,
        "data-flag": row.flag,
      });
      cells[i + 1].forEach((text, column) => {
        const cell = element(column === 0 ? "th" : "td", column === 0 ? { scope: "row" } : {}, text);
        const key = keys[column - 3];
        const answer = key === undefined ? undefined : row.answers.find((each) => each.key === key);
        if (answer !== undefined) {
          cell.dataset.verdict = verdictOf(answer);
          cell.title = answer.typed;
        }
        line.append(cell);
      });
      body.append(line);
    });
    grid.append(element("caption", {}, e.resultsTitle), head, body);
    table.replaceChildren(...(results.rows.length > 0 ? [grid] : []));
    const list = element("ul");
    for (const count of results.counts) {
      list.append(
        element(
          "li",
          { "data-mistake-count": count.verdict, "data-students": String(count.students) },
          e.mistakeCount(count.students, e.mistakeNames[count.verdict] ?? count.verdict),
        ),
      );
    }
    mistakes.replaceChildren(...(results.counts.length > 0 ? [element("h3", {}, e.mistakesTitle), list] : []));
    status.textContent =
      results.rows.length === 0 && results.unread === 0
        ? e.resultsNone
        : e.resultsRead(results.rows.length, results.unread);
    csv.disabled = results.rows.length === 0;
    print.disabled = results.rows.length === 0;
  };

  lab.observe((state, changed) => {
    if (changed.has("classResults") && state.classResults !== null) {
      draw(state.classResults);
    }
  });

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (lab.running()) {
      lab.judgeResults(pasted.value);
    }
  });

  csv.addEventListener("click", () => {
    const results = lab.state.classResults;
    if (results === null || results.rows.length === 0) {
      return;
    }
    const text = lab.spreadsheet(resultCells(results, named));
    const link = /** @type {HTMLAnchorElement} */ (element("a", { download: e.resultsFile(results.rows[0].code) }));
    link.href = URL.createObjectURL(new Blob([text], { type: "text/csv" }));
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });

  print.addEventListener("click", () => {
    document.body.dataset.printing = "results";
    window.addEventListener("afterprint", () => delete document.body.dataset.printing, { once: true });
    window.print();
  });
}
