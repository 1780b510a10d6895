// The teacher's side of the exercises: the class's settings, the set made
// from them (each variant's link, the key, the student sheets) and the Moodle
// file. Every value and answer is the program's, written by it.

import { element } from "./dom.js";
import { classCodeRefusal, moodleXml } from "./exercises_moodle.js";
import { defaultTolerance, tolerances, writeExerciseLink } from "./link_schema.js";
import { railsQuantityName, railsReportList } from "./rails_report.js";
import { qrDrawing } from "./qr_drawing.js";
import { conventionFigure } from "./sign_convention.js";
import { reportList } from "./report_view.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./bridge.js").ClassSettings} ClassSettings */
/** @typedef {import("./bridge.js").VariantRecord} VariantRecord */

const askedFirst = ["resistance", "femmax", "capacitance", "timeConstant"];

/**
 * A question's name: the report's for a quantity, the instant's for a ddp.
 * @param {VariantRecord} variant @param {string} key
 */
export function questionName(variant, key) {
  const instant = key.startsWith("ddp-") ? variant.instants[Number(key.slice(4)) - 1] : undefined;
  if (instant !== undefined) {
    return texts.exercises.instantName(instant.amount, instant.ofTau, instant.instant.text);
  }
  // Where v may be reversed the key is the model's v t, sign and all: the question says so.
  const displacement = variant.answers.find((answer) => answer.key === key)?.displacement === true;
  return displacement
    ? texts.exercises.displacementName
    : (texts.quantityNames[key] ?? railsQuantityName(key, variant.regime ?? ""));
}

/** The worked solution of a variant, as the laboratory's report writes it. */
/** @param {VariantRecord} variant */
export function solutionOf(variant) {
  const list = element("dl", { class: "report" });
  reportList(list, false).draw(variant.worked);
  // A note under a result is its own line wherever the solution goes, with no style sheet (Moodle).
  for (const note of list.querySelectorAll(".why")) {
    if (note.textContent !== "") {
      note.before(element("br"));
    }
  }
  for (const instant of variant.instants) {
    list.append(
      element("dt", {}, texts.exercises.instantName(instant.amount, instant.ofTau, instant.instant.text)),
      element("dd", {}, `${instant.ddp.text} V${instant.clamped ? texts.clamped : ""}`),
    );
  }
  // The bar on rails' report after the isolated bar's, for a class asked its quantities.
  if (variant.railsWorked !== null && variant.railsWorked !== undefined) {
    const rails = element("dl", { class: "report rails-report" });
    railsReportList(rails, false)(variant.railsWorked, variant.regime);
    list.append(element("dt", {}, texts.rails.circuits[variant.regime] ?? ""), element("dd"), ...rails.children);
  }
  return list;
}

/** The five values as a sheet states them, and the material. */
/** @param {VariantRecord} variant */
export function valuesList(variant) {
  const list = element("ul", { class: "exercise-values" });
  for (const input of variant.inputs) {
    const key = /** @type {import("./texts.js").InputKey} */ (input.key);
    list.append(element("li", {}, texts.printedValue(texts.inputLabels[key], input.stated, input.unit)));
  }
  list.append(element("li", {}, texts.exercises.sheetMaterial(variant.material)));
  // On rails, how the bar moves, which the values alone do not say.
  if (variant.regime !== "" && variant.regime !== undefined) {
    list.append(element("li", {}, texts.rails.circuits[variant.regime]));
  }
  return list;
}

/**
 * Why the program drew no class, as the teacher reads it: "" when it drew one.
 * @param {import("./bridge.js").ClassRecord} record
 */
function refusalOf(record) {
  const e = texts.exercises;
  /** @type {Record<string, string>} */
  const said = {
    "": "",
    instants: e.instantRefused(record.refusedItem),
    emptyInstant: e.emptyInstant,
    asked: e.nothingAsked,
  };
  return said[record.refused] ?? e.drawRefused;
}

/**
 * @param {HTMLElement} box
 * @param {Lab} lab the page's state, through which the program makes the class
 */
export function teacherView(box, lab) {
  const e = texts.exercises;
  const form = element("form", { class: "exercises-form", autocomplete: "off" });
  const asks = element("fieldset");
  asks.append(element("legend", {}, e.askLegend));
  // The askable quantities are the program's, offered once it runs.
  // The bar on rails' quantities after the isolated bar's, offered once the teacher picks how the
  // bar moves, and gone again with no regime: a class of the isolated bar is as it was.
  const railsAsks = element("fieldset", { class: "exercise-rails" });
  railsAsks.append(element("legend", {}, e.railsLegend));
  const regimeRow = element("p", { class: "exercise-field" });
  const regime = /** @type {HTMLSelectElement} */ (element("select", { id: "exercise-regime", name: "regime" }));
  regime.append(
    element("option", { value: "" }, e.noRails),
    ...["pushed", "letGo", "pulled"].map((name, i) =>
      element("option", { value: String(i) }, texts.rails.circuits[name]),
    ),
  );
  regimeRow.append(element("label", { for: regime.id }, e.regimeLabel), regime);
  const railsBoxes = element("div", { class: "exercise-rails-asks" });
  railsAsks.append(regimeRow, railsBoxes);
  /** @type {string[]} */
  let railsKeys = [];
  regime.addEventListener("change", () => {
    if (regime.value === "") {
      railsBoxes.replaceChildren();
      return;
    }
    if (railsBoxes.childElementCount === 0) {
      railsBoxes.append(
        ...railsKeys.map((key) => {
          const label = element("label");
          label.append(element("input", { type: "checkbox", name: "ask", value: key }), "");
          return label;
        }),
      );
    }
    // Named for the regime chosen: what a bar let go does is reckoned from its speed.
    const chosen = ["pushed", "letGo", "pulled"][Number(regime.value)];
    railsKeys.forEach((key, i) => {
      /** @type {Node} */ (railsBoxes.children[i].lastChild).textContent = ` ${railsQuantityName(key, chosen)}`;
    });
  });
  /** @param {string[]} askable */
  const offerAskable = (askable) => {
    railsKeys = askable.filter((key) => key in texts.railsQuantityNames);
    for (const key of askable.filter((each) => !railsKeys.includes(each))) {
      const label = element("label");
      const box = element("input", { type: "checkbox", name: "ask", value: key });
      /** @type {HTMLInputElement} */ (box).checked = askedFirst.includes(key);
      label.append(box, ` ${texts.quantityNames[key]}`);
      asks.append(label);
    }
    if (railsKeys.length > 0) {
      asks.append(railsAsks);
    }
  };
  /** @param {string} name @param {string} label @param {Record<string, string>} attributes @param {string} [hint] */
  const field = (name, label, attributes, hint) => {
    const row = element("p", { class: "exercise-field" });
    const input = /** @type {HTMLInputElement} */ (element("input", { id: `exercise-${name}`, name, ...attributes }));
    row.append(element("label", { for: input.id }, label), input);
    if (hint !== undefined) {
      const said = element("span", { class: "hint", id: `exercise-${name}-hint` }, hint);
      input.setAttribute("aria-describedby", said.id);
      row.append(said);
    }
    return { row, input };
  };
  const instants = field(
    "askInstants",
    e.instantsLabel,
    { type: "text", value: "1τ", spellcheck: "false" },
    e.instantsHint,
  );
  asks.append(instants.row);
  const variants = field("variants", e.variantsLabel, { type: "number", min: "1", max: "40", value: "5" });
  const code = field("classCode", e.classCodeLabel, { type: "text", spellcheck: "false" }, e.classCodeHint);
  const materialRow = element("p", { class: "exercise-field" });
  const material = /** @type {HTMLSelectElement} */ (element("select", { id: "exercise-material", name: "material" }));
  materialRow.append(element("label", { for: material.id }, e.materialLabel), material);
  const reversals = element("p", { class: "exercise-field" });
  const reversible = [e.fieldMayReverse, e.motionMayReverse].map((label, i) => {
    const check = /** @type {HTMLInputElement} */ (
      element("input", { type: "checkbox", name: "reverse", value: ["B", "v"][i] })
    );
    const holder = element("label");
    holder.append(check, ` ${label}`);
    reversals.append(holder);
    return check;
  });
  const toleranceSet = element("fieldset");
  toleranceSet.append(element("legend", {}, e.toleranceLabel));
  for (const value of tolerances) {
    const holder = element("label");
    const radio = /** @type {HTMLInputElement} */ (element("input", { type: "radio", name: "tolerance", value }));
    radio.checked = value === defaultTolerance;
    holder.append(radio, ` ${value} %`);
    toleranceSet.append(holder);
  }
  const testRow = element("p", { class: "exercise-field" });
  const testMode = /** @type {HTMLInputElement} */ (
    element("input", { type: "checkbox", id: "exercise-test", name: "test", "data-action": "test-mode" })
  );
  testRow.append(testMode, element("label", { for: testMode.id }, ` ${e.testModeLabel}`));
  const served = location.protocol === "http:" || location.protocol === "https:";
  const base = field("base", e.baseLabel, { type: "url", spellcheck: "false" }, e.baseHint);
  base.row.hidden = served;
  const actions = element("p", { class: "exercise-actions" });
  /** @param {string} action @param {string} label */
  const button = (action, label) => {
    const made = /** @type {HTMLButtonElement} */ (element("button", { type: "button", "data-action": action }, label));
    actions.append(made);
    return made;
  };
  const make = button("make", e.make);
  const copy = button("copy-links", e.copyLinks);
  const printKey = button("print-key", e.printKey);
  const printSheets = button("print-sheets", e.printSheets);
  const moodle = button("moodle", e.moodle);
  const status = element("p", { role: "status", class: "exercise-status" });
  // Said as the settings change, so that a teacher may choose settings a short code holds; below the
  // buttons, so that the line coming and going never moves one under the pointer.
  const outside = element("p", { class: "hint", "data-short-code-outside": "" });
  form.append(
    asks,
    variants.row,
    code.row,
    materialRow,
    reversals,
    toleranceSet,
    testRow,
    base.row,
    actions,
    status,
    outside,
  );

  const key = element("section", { class: "exercise-key", "aria-labelledby": "exercise-key-title" });
  const sheets = element("div", { class: "exercise-sheets" });
  box.append(element("h2", {}, e.teacherTitle), element("p", { class: "hint" }, e.teacherHint), form, key, sheets);

  const address = () => (served ? location.href.replace(/#.*$/, "") : base.input.value.trim().replace(/#.*$/, ""));

  // The links are the students' only where an address is known; without one the key's links open
  // each variant in this page, and the sheets, the key and the Moodle file need none.
  /** @type {{ settings: ClassSettings, variants: VariantRecord[], links: string[], addressed: boolean } | null} */
  let made = null;
  const setMade = () => {
    for (const each of [printKey, printSheets, moodle]) {
      each.disabled = made === null;
    }
    copy.disabled = made === null || !made.addressed;
  };
  setMade();

  /** @type {string[]} */
  let materials = [];
  const fillMaterials = () => {
    if (lab.state.materials.length === 0 || materials.length > 0) {
      return;
    }
    materials = lab.state.materials.map((each) => each.name);
    offerAskable(lab.state.askable);
    material.replaceChildren(
      element("option", { value: "-1" }, e.anyMaterial),
      ...materials.map((name, i) => element("option", { value: String(i) }, name)),
    );
  };

  /** @returns {ClassSettings} */
  const settingsOf = () => ({
    code: code.input.value.trim(),
    material: Number(material.value || "-1"),
    reversals: reversible.reduce((bits, check, i) => (check.checked ? bits | (1 << i) : bits), 0),
    instants: instants.input.value,
    asked: [...form.querySelectorAll("[name=ask]:checked")].map(
      (check) => /** @type {HTMLInputElement} */ (check).value,
    ),
    tolerance: tolerances.indexOf(
      /** @type {HTMLInputElement | null} */ (form.querySelector("[name=tolerance]:checked"))?.value ??
        defaultTolerance,
    ),
    // The regime only for a class asked the bar on rails' quantities, whose link alone names it.
    ...(railsBoxes.querySelector("[name=ask]:checked") === null ? {} : { regime: Number(regime.value) }),
  });

  const sayOutside = () => {
    const settings = settingsOf();
    const said = !lab.running() || settings.code === "" ? [] : lab.shortCodes(settings, 1).outside;
    outside.textContent = said.length > 0 ? e.shortCodeOutside(said) : "";
  };
  // On input alone: a field's change comes as it loses the focus, in the middle of a click on a button.
  form.addEventListener("input", sayOutside);

  /**
   * @param {ClassSettings} settings @param {VariantRecord[]} list @param {string[]} links
   * @param {string[]} codes the short codes, none for settings outside them
   * @param {SVGSVGElement[]} qrs the links' QR codes, none without an address
   */
  const drawKey = (settings, list, links, codes, qrs) => {
    const table = element("table");
    const head = element("tr");
    // The bar on rails' stated values after the five.
    const railsColumns = list[0].inputs
      .slice(5)
      .map((input) => `${input.key === "Rext" ? "Rₑₓₜ" : input.key === "F0" ? "F₀" : input.key} (${input.unit})`);
    const columns = ["n", "B (T)", "v (m/s)", "L (m)", "ρ (Ω·m)", "r (mm)", ...railsColumns];
    columns.forEach((title) => head.append(element("th", { scope: "col" }, title)));
    list[0].answers.forEach((answer) =>
      head.append(element("th", { scope: "col" }, `${questionName(list[0], answer.key)} (${answer.unit})`)),
    );
    if (codes.length > 0) {
      head.append(element("th", { scope: "col" }, e.shortCodeTitle));
    }
    // Printed, the column carries the QR codes; without an address its links are this page's own, for the screen.
    const linkClass = qrs.length > 0 ? "key-link" : "key-link screen-only";
    head.append(element("th", { scope: "col", class: linkClass }, e.linksTitle));
    const body = element("tbody");
    list.forEach((variant, i) => {
      const row = element("tr", { "data-variant": String(variant.number) });
      row.append(element("th", { scope: "row" }, String(variant.number)));
      for (const input of variant.inputs) {
        row.append(element("td", { "data-input": input.key, "data-value": input.text }, input.stated));
      }
      for (const answer of variant.answers) {
        const cell = element("td", { "data-answer": answer.key }, answer.answer.text);
        const instant = answer.key.startsWith("ddp-") ? variant.instants[Number(answer.key.slice(4)) - 1] : undefined;
        if (instant !== undefined) {
          cell.dataset.at = instant.instant.text;
        }
        row.append(cell);
      }
      if (codes.length > 0) {
        row.dataset.shortCode = codes[i];
        row.append(element("td", { class: "short-code" }, codes[i]));
      }
      const cell = element("td", { class: linkClass });
      cell.append(element("a", { href: links[i] }, e.resultVariant(variant.number)));
      if (qrs.length > 0) {
        cell.append(qrs[i].cloneNode(true));
      }
      row.append(cell);
      body.append(row);
    });
    const headRow = element("thead");
    headRow.append(head);
    table.append(element("caption", {}, `${e.keyTitle}: ${settings.code}`), headRow, body);
    // Printed, the text shrinks with the columns, so that every answer stays on the page.
    // The short codes and the QR codes are columns printed as well.
    const printedColumns =
      columns.length + list[0].answers.length + (codes.length > 0 ? 1 : 0) + (qrs.length > 0 ? 1 : 0);
    table.style.setProperty("--key-columns", String(printedColumns));
    key.replaceChildren(element("h2", { id: "exercise-key-title" }, e.keyTitle), table);
  };

  /** The way from the sheet to its exercise: the QR code and the link where an address is known, the short code. */
  /**
   * @param {string} link @param {string} shortCode "" for none
   * @param {SVGSVGElement | undefined} qr the link's QR code, none without an address
   */
  const wayIn = (link, shortCode, qr) => {
    const way = element("section", { class: "sheet-way" });
    if (qr === undefined && shortCode === "") {
      return way;
    }
    way.append(element("p", {}, qr === undefined ? e.sheetCodeAlone : shortCode === "" ? e.sheetLink : e.sheetWayIn));
    const codes = element("div", { class: "sheet-codes" });
    if (qr !== undefined) {
      codes.append(qr);
    }
    if (shortCode !== "") {
      const said = element("p", { class: "sheet-short-code" });
      said.append(element("span", {}, `${e.shortCodeTitle}: `), element("strong", {}, shortCode));
      codes.append(said);
    }
    way.append(codes);
    if (qr !== undefined) {
      // Broken, where it must be, after one of its settings rather than inside a word.
      const printed = element("p", { class: "sheet-link" });
      link.split(/(?<=[&,])/).forEach((part, i) => printed.append(...(i === 0 ? [] : [element("wbr")]), part));
      way.append(printed);
    }
    return way;
  };

  /**
   * @param {ClassSettings} settings @param {VariantRecord[]} list @param {string[]} links
   * @param {string[]} codes the short codes, none for settings outside them
   * @param {SVGSVGElement[]} qrs the links' QR codes, none without an address
   */
  const drawSheets = (settings, list, links, codes, qrs) => {
    sheets.replaceChildren(
      ...list.map((variant, i) => {
        const sheet = element("article", { class: "exercise-sheet", "data-sheet": String(variant.number) });
        if (codes.length > 0) {
          sheet.dataset.shortCode = codes[i];
        }
        const questions = element("ol");
        variant.answers.forEach((answer) =>
          questions.append(element("li", {}, `${questionName(variant, answer.key)} (${answer.unit})`)),
        );
        const lines = element("p", { class: "sheet-lines" });
        lines.append(
          element("span", { class: "sheet-name" }, `${e.sheetName}:`),
          element("span", { class: "sheet-date" }, `${e.sheetDate}:`),
        );
        sheet.append(
          element("h2", { class: "sheet-title" }, e.variantTitle(settings.code, variant.number)),
          lines,
          element("p", {}, e.sheetIntro),
          conventionFigure(),
          element("h3", {}, e.sheetValues),
          valuesList(variant),
          element("h3", {}, e.sheetQuestions),
          questions,
          element("p", {}, e.answerForms),
          wayIn(links[i], codes[i] ?? "", qrs[i]),
        );
        return sheet;
      }),
    );
  };

  lab.observe((_, changed) => {
    if (changed.has("materials")) {
      fillMaterials();
    }
  });

  make.addEventListener("click", () => {
    if (!lab.running()) {
      return;
    }
    fillMaterials();
    const settings = settingsOf();
    const count = Number(variants.input.value);
    const codeProblem = settings.code === "" ? e.noCode : classCodeRefusal(settings.code);
    const problem =
      codeProblem !== "" ? codeProblem : !Number.isInteger(count) || count < 1 || count > 40 ? e.variantsRange : "";
    const record = problem === "" ? lab.makeClass(settings, count) : null;
    const refusal = record === null ? problem : refusalOf(record);
    if (record === null || refusal !== "") {
      // A refused setting leaves no earlier set to print or send as if it were this one.
      made = null;
      key.replaceChildren();
      sheets.replaceChildren();
      setMade();
      status.textContent = refusal;
      return;
    }
    const written = { ...settings, instants: record.instants };
    const addressed = address() !== "";
    const links = record.variants.map(
      (variant) => `${address()}${writeExerciseLink(written, variant.number, materials, testMode.checked)}`,
    );
    const { codes, outside: notHeld } = lab.shortCodes(settings, count);
    made = { settings: written, variants: record.variants, links, addressed };
    // Each QR code made once, for its sheet and (a copy) its key row: choosing a code's mask is most of its cost.
    // Without an address the sheets carry the short code alone.
    const qrs = addressed ? record.variants.map((variant, i) => qrDrawing(links[i], e.qrLabel(variant.number))) : [];
    drawKey(written, record.variants, links, codes, qrs);
    drawSheets(written, record.variants, links, codes, qrs);
    setMade();
    status.textContent = [
      e.made(record.variants.length),
      record.instantsLeft > 0 ? e.instantsLeftOut(record.variants[0].instants.length, record.instantsLeft) : "",
    ]
      .filter((text) => text !== "")
      .join(" ");
    outside.textContent = notHeld.length > 0 ? e.shortCodeOutside(notHeld) : "";
  });

  copy.addEventListener("click", async () => {
    if (made === null || !made.addressed) {
      return;
    }
    const lines = made.links.map((link, i) => `${made?.variants[i].number}\t${link}`).join("\n");
    try {
      await navigator.clipboard.writeText(lines);
      status.textContent = e.linksCopied;
    } catch {
      status.textContent = lines;
    }
  });

  /** @param {"key" | "sheets"} what */
  const print = (what) => {
    document.body.dataset.printing = what;
    window.addEventListener("afterprint", () => delete document.body.dataset.printing, { once: true });
    window.print();
  };
  printKey.addEventListener("click", () => print("key"));
  printSheets.addEventListener("click", () => print("sheets"));

  moodle.addEventListener("click", () => {
    if (made === null) {
      return;
    }
    const text = moodleXml(made.settings.code, made.variants, questionName, {
      values: valuesList,
      solution: solutionOf,
    });
    const link = /** @type {HTMLAnchorElement} */ (element("a", { download: e.moodleFile(made.settings.code) }));
    link.href = URL.createObjectURL(new Blob([text], { type: "application/xml" }));
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
}
