// The laboratory's controls: for each input a field, a slider on a
// logarithmic scale, a reversal for a signed one, the materials for ρ; the
// values as printed; and the link to the bar.

import { catchUpLater } from "./catch_up.js";
import { byId, setAttributeTo, setText, setValue } from "./dom.js";
import { entryOf, inputs, railsInputs, refusalOf } from "./lab_state.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").Input} Input */
/** @typedef {import("./lab_state.js").LabState} LabState */

// Stops in each decade, as the program's slider scale has them; known once it runs.
const defaultStops = 5;

// Each value's field: a phone's full keyboard, nothing capitalised or corrected, Enter to apply.
const phoneKeyboard = { inputmode: "text", autocapitalize: "off", autocorrect: "off", enterkeyhint: "done" };

/**
 * @param {Lab} lab
 * @param {() => Promise<string>} copyLink copies the link to the bar; says how it went
 */
export function controlsView(lab, copyLink) {
  const box = byId("controls");
  let stops = defaultStops;
  const printValues = byId("print-values");
  const copyStatus = byId("copy-status");
  const controls = inputs.map((input) => buildControl(input, box));
  // The rails' resistor and pull, made when the bar is first put on rails: the isolated bar's
  // laboratory is as it was until then.
  let railsBuilt = false;
  const later = catchUpLater(lab);
  // Let go, the speed is the one the bar starts with; pulled, from rest, it is not used.
  const speedLabel = /** @type {HTMLLabelElement} */ (box.querySelector("label[for=field-v]"));
  const unusedSpeed = document.createElement("p");
  unusedSpeed.className = "hint rails-unused-speed";
  unusedSpeed.textContent = texts.rails.unusedSpeed;
  unusedSpeed.hidden = true;
  speedLabel.parentElement?.append(unusedSpeed);

  /** @param {Input} input @param {HTMLElement} into */
  function buildControl(input, into) {
    const control = document.createElement("div");
    control.className = "control";
    control.dataset.control = input.key;
    const label = texts.inputLabels[input.key];
    const fieldId = `field-${input.key}`;
    const refusalId = `refusal-${input.key}`;
    const fieldLabel = document.createElement("label");
    fieldLabel.htmlFor = fieldId;
    fieldLabel.textContent = texts.fieldLabel(label, input.unit);
    const field = document.createElement("input");
    Object.assign(field, { id: fieldId, name: input.key, type: "text", autocomplete: "off", spellcheck: false });
    // A phone's full keyboard: the decimal pad has no minus and no e for an exponent.
    for (const [name, value] of Object.entries(phoneKeyboard)) {
      field.setAttribute(name, value);
    }
    field.setAttribute("aria-describedby", `${refusalId} warning-${input.key}`);
    const slider = document.createElement("input");
    Object.assign(slider, { type: "range", min: 0, max: (input.high - input.low) * stops, step: 1 });
    slider.setAttribute("aria-label", texts.sliderLabel(label));
    const refusal = document.createElement("p");
    refusal.id = refusalId;
    refusal.className = "refusal";
    // A value taken, as the console takes it, though it describes no real bar: said in one line.
    const warning = document.createElement("p");
    warning.id = `warning-${input.key}`;
    warning.className = "warning";
    warning.dataset.warningFor = input.key;
    const row = document.createElement("div");
    row.className = "control-row";
    row.append(field, slider);
    control.append(fieldLabel, row);
    /** @type {HTMLSelectElement | null} */
    let material = null;

    if (input.signed) {
      const reverse = document.createElement("button");
      reverse.type = "button";
      reverse.className = "reverse";
      reverse.textContent = texts.reverse;
      reverse.setAttribute("aria-label", texts.reverseLabel(input.key));
      reverse.addEventListener("click", () => lab.snapValue(input.key, -entryOf(lab.state, input.key).value));
      row.append(reverse);
    }
    if (input.key === "rho") {
      const select = document.createElement("select");
      select.id = "material";
      select.setAttribute("aria-label", texts.material);
      select.append(new Option(texts.materialPrompt, ""));
      select.addEventListener("change", () => {
        if (select.value !== "") {
          lab.chooseValue(input.key, select.value);
        }
      });
      material = select;
      control.append(select);
    }
    control.append(refusal, warning);

    field.addEventListener("input", () => lab.typingValue(input.key, field.value));
    field.addEventListener("change", () => lab.typeValue(input.key, field.value));
    field.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        lab.typeValue(input.key, field.value);
      }
    });
    const slide = () => lab.slideValue(input.key, Number(slider.value), input.low);
    slider.addEventListener("input", slide);
    slider.addEventListener("change", () => lab.slideEnded());
    slider.addEventListener("keydown", (event) => {
      const decade = { PageUp: 1, PageDown: -1 }[event.key];
      if (decade !== undefined) {
        event.preventDefault();
        const moved = Number(slider.value) + decade * stops;
        slider.value = String(Math.min(Math.max(moved, 0), Number(slider.max)));
        slide();
        lab.slideEnded();
      }
    });
    into.append(control);
    /** @type {unknown[]} what the control shows, as last drawn */
    const drawnFor = [];
    return { input, field, slider, refusal, warning, material, drawnFor };
  }

  byId("copper-bar").addEventListener("click", () => lab.copperBar());
  byId("copy-link").addEventListener("click", async () => {
    copyStatus.textContent = await copyLink();
  });

  /** @param {LabState} state */
  function draw(state) {
    const report = state.shown?.report;
    if (report === undefined) {
      return;
    }
    if (stops !== lab.sliderStops()) {
      stops = lab.sliderStops();
      for (const { input, slider } of controls) {
        slider.max = String((input.high - input.low) * stops);
      }
    }
    if (!railsBuilt && state.circuit !== "isolated") {
      railsBuilt = true;
      controls.push(...railsInputs.map((input) => buildControl(input, byId("rails-controls"))));
    }
    const warnings = state.shown?.sense.warnings ?? {};
    for (const control of controls) {
      const { input, field, slider, refusal, warning, material } = control;
      const entry = entryOf(state, input.key);
      const refused = refusalOf(state, input.key);
      const sense = warnings[input.key];
      // A drag changes one input: the others, as they were, are not read back through the program
      // again. A warning is in sight beside its field, so it is kept current at every move.
      const drawnFor = [entry, refused, state.drafts[input.key], stops, state.materials.length, sense];
      if (drawnFor.every((part, i) => part === control.drawnFor[i])) {
        continue;
      }
      control.drawnFor = drawnFor;
      // A refused text typed stays in its field, to be mended.
      setValue(field, state.drafts[input.key] ?? entry.text);
      if (refused === "") {
        field.removeAttribute("aria-invalid");
      } else {
        field.setAttribute("aria-invalid", "true");
      }
      setText(refusal, refused);
      setText(warning, sense === undefined ? "" : (texts.inputWarnings[input.key]?.[sense] ?? ""));
      setValue(slider, String(lab.sliderPosition(entry.value, input.low, input.high)));
      setAttributeTo(slider, "aria-valuetext", `${(report[input.key] ?? entry).text} ${input.unit}`);
      if (material !== null) {
        // The program's list, once it runs.
        if (material.options.length === 1) {
          material.append(
            ...state.materials.map(({ name, text }) => new Option(texts.materialOption(name, text), text)),
          );
        }
        setValue(material, lab.materialOf(entry.value));
      }
    }
    const speedName = state.circuit === "letGo" ? texts.rails.initialSpeed : texts.inputLabels.v;
    setText(speedLabel, texts.fieldLabel(speedName, "m/s"));
    unusedSpeed.hidden = state.circuit !== "pulled";
    // Printed only: written once a drag rests, or before the page is printed; on rails, how the
    // bar moves and its resistor and pull after the five.
    later("printed", () => {
      const printed = inputs.map((input) =>
        texts.printedValue(texts.inputLabels[input.key], report[input.key].text, input.unit),
      );
      const railsPrinted =
        state.circuit === "isolated"
          ? []
          : [texts.rails.circuits[state.circuit]].concat(
              railsInputs.map((input) =>
                texts.printedValue(texts.inputLabels[input.key], state.railsEntries[input.key].text, input.unit),
              ),
            );
      setText(printValues, [...printed, ...railsPrinted].join("; "));
    });
  }

  lab.observe((state, changed) => {
    const railsMoved = changed.has("circuit") || changed.has("railsRefusals");
    if (changed.has("shown") || changed.has("refusals") || changed.has("drafts") || railsMoved) {
      draw(state);
    }
  });
}
