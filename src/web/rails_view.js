// The bar on rails in the laboratory: the choice of the circuit, and, on
// rails, the picture (the rails, the resistor, the bar, the current's arrows
// by Lenz's law, the braking force), the curves v(t) and I(t), the energy as
// a bar, the readings and the report. Every number is the program's, through
// the state; the isolated bar's views stay as they are.

import { catchUpLater } from "./catch_up.js";
import { curveFont } from "./curve_drawing.js";
import { byId, element, setAttributeTo, setText } from "./dom.js";
import { circuits, clockEnd, onRails, playSeconds } from "./lab_state.js";
import { railsCurveShape, railsCursorPath, railsFrame } from "./rails_curve.js";
import { railsReportList } from "./rails_report.js";
import { build, redrawInPlace, shape, svgNamespace } from "./shapes.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").LabState} LabState */
/** @typedef {import("./lab_state.js").RailsShown} RailsShown */
/** @typedef {import("./bridge.js").RailsMoment} RailsMoment */
/** @typedef {import("./shapes.js").Shape} Shape */
/** @typedef {import("./rails_curve.js").RailsFrame} RailsFrame */

const pictureWidth = 480;
const pictureHeight = 230;
const top = 60;
const bottom = 180;
const resistorX = 34;
const railEnd = 466;
// Where the bar starts, and how far it may go either way.
const startX = 210;
const rightRoom = 236;
const leftRoom = 130;
const sliderSteps = 1000;

/** A triangle pointing along (dx, dy) at (x, y). */
/** @param {number} x @param {number} y @param {number} dx @param {number} dy @param {number} size */
function head(x, y, dx, dy, size) {
  const px = -dy;
  const py = dx;
  const tip = `${x + dx * size} ${y + dy * size}`;
  const left = `${x - dx * size + px * size * 0.8} ${y - dy * size + py * size * 0.8}`;
  const right = `${x - dx * size - px * size * 0.8} ${y - dy * size - py * size * 0.8}`;
  return `M${tip}L${left}L${right}Z`;
}

/**
 * The picture of the bar on rails at one moment.
 * @param {RailsShown} rails @param {RailsMoment} moment @param {LabState} state
 * @returns {Shape}
 */
export function railsPicture(rails, moment, state) {
  const field = state.entries.B.value;
  const reach = rails.farthest > 0 ? Math.min(Math.abs(moment.distance.value) / rails.farthest, 1) : 0;
  const goingRight = moment.distance.value >= 0;
  const barX = startX + (goingRight ? reach * rightRoom : -reach * leftRoom);
  const svg = shape("svg", {
    viewBox: `0 0 ${pictureWidth} ${pictureHeight}`,
    role: "img",
    "aria-label": texts.rails.pictureLabel,
    class: "rails-drawing",
  });
  /** @type {Shape[]} */
  const parts = [];
  // The field, into the sheet (×) or out of it (•), none for B = 0: clear of the resistor's name.
  if (field !== 0 && Number.isFinite(field)) {
    for (let x = 96; x < railEnd; x += 44) {
      for (let y = top + 22; y < bottom; y += 38) {
        parts.push(shape("text", { x, y, class: "field-mark", "text-anchor": "middle" }, field > 0 ? "×" : "•"));
      }
    }
  }
  parts.push(
    shape(
      "text",
      { x: railEnd, y: 24, "text-anchor": "end", class: "field-name" },
      field >= 0 ? texts.rails.fieldInto : texts.rails.fieldOut,
    ),
  );
  // The rails, the resistor closing them at the left, and the bar.
  const zigzag = [0, 1, 2, 3, 4, 5].map((i) => `L${resistorX + (i % 2 === 0 ? 9 : -9)} ${top + 30 + i * 12}`).join("");
  parts.push(
    shape("path", { d: `M${resistorX} ${top}H${railEnd}M${resistorX} ${bottom}H${railEnd}`, class: "rail" }),
    shape("path", {
      d: `M${resistorX} ${top}V${top + 24}${zigzag}L${resistorX} ${bottom - 24}V${bottom}`,
      class: "resistor",
    }),
    shape("text", { x: resistorX + 14, y: (top + bottom) / 2 + 4, class: "resistor-name" }, texts.rails.resistor),
    shape("rect", {
      x: barX - 5,
      y: top - 12,
      width: 10,
      height: bottom - top + 24,
      class: "rails-bar",
      "data-bar": "",
    }),
  );
  // The conventional current's arrows, anticlockwise: up the bar, left along
  // the top rail, down the resistor, right along the bottom rail.
  if (moment.sense !== "none") {
    const turn = moment.sense === "anticlockwise" ? 1 : -1;
    const middle = (top + bottom) / 2;
    const arrows = [
      [barX, middle, 0, -turn],
      [(resistorX + barX) / 2, top, -turn, 0],
      [resistorX, middle + 44, 0, turn],
      [(resistorX + barX) / 2, bottom, turn, 0],
    ];
    for (const [x, y, dx, dy] of arrows) {
      parts.push(
        shape("path", {
          d: head(x, y, dx, dy, 7),
          class: "current-arrow",
          "data-current-arrow": "",
          "data-direction": moment.sense,
        }),
      );
    }
  }
  // The speed, above the bar; the braking force, below it, against the motion.
  const speed = moment.speed.value;
  if (speed !== 0 && Number.isFinite(speed)) {
    const sign = Math.sign(speed);
    parts.push(
      shape("path", { d: `M${barX} ${top - 26}h${sign * 34}`, class: "speed-arrow" }),
      shape("path", { d: head(barX + sign * 38, top - 26, sign, 0, 6), class: "speed-arrow-head" }),
      shape(
        "text",
        { x: barX + sign * 18, y: top - 32, "text-anchor": "middle", class: "arrow-name" },
        texts.rails.speedArrow,
      ),
    );
  }
  const force = moment.brakingForce.value;
  const forceSign = force === 0 || !Number.isFinite(force) ? 0 : Math.sign(force);
  const braking = shape("g", {
    "data-force": "braking",
    "data-direction": forceSign > 0 ? "right" : forceSign < 0 ? "left" : "none",
    class: "braking-force",
  });
  if (forceSign !== 0) {
    braking.children.push(
      shape("path", { d: `M${barX} ${bottom + 26}h${forceSign * 40}` }),
      shape("path", { d: head(barX + forceSign * 44, bottom + 26, forceSign, 0, 6) }),
      shape("text", { x: barX + forceSign * 22, y: bottom + 44, "text-anchor": "middle" }, texts.rails.braking),
    );
  }
  parts.push(braking);
  const pull = state.railsEntries.F0.value;
  if (state.circuit === "pulled" && pull !== 0 && Number.isFinite(pull)) {
    const sign = Math.sign(pull);
    // Between the field's first two rows, its name past the arrow's head, clear of the marks.
    const level = top + 41;
    parts.push(shape("g", { "data-force": "pulling", class: "pulling-force" }));
    parts[parts.length - 1].children.push(
      shape("path", { d: `M${barX} ${level}h${sign * 40}` }),
      shape("path", { d: head(barX + sign * 44, level, sign, 0, 6) }),
      shape(
        "text",
        { x: barX + sign * 54, y: level + 4, "text-anchor": sign > 0 ? "start" : "end" },
        texts.rails.pulling,
      ),
    );
  }
  svg.children.push(...parts);
  return svg;
}

/** @param {Lab} lab */
export function railsView(lab) {
  const view = byId("view-lab");
  const choice = byId("circuit-choice");
  const legend = element("legend", {}, texts.rails.choice);
  choice.append(legend);
  const radios = circuits.map((circuit) => {
    const label = element("label");
    const radio = /** @type {HTMLInputElement} */ (
      element("input", { type: "radio", name: "circuit", "data-action": "circuit", "data-regime": circuit })
    );
    radio.value = circuit;
    radio.addEventListener("change", () => lab.chooseCircuit(circuit));
    label.append(radio, ` ${texts.rails.circuits[circuit]}`);
    choice.append(label);
    return radio;
  });

  const section = byId("lab-rails");
  const title = element("h2", { id: "lab-rails-title" }, texts.rails.title);
  section.setAttribute("aria-labelledby", "lab-rails-title");
  const picture = element("div", { class: "rails-picture" });
  const lenz = element("p", { class: "lenz" }, texts.rails.lenz);
  const sense = element("p", { class: "hint", "aria-live": "polite" });
  const play = element(
    "button",
    { type: "button", "data-action": "rails-play", "aria-pressed": "false" },
    texts.rails.play,
  );
  const reset = element("button", { type: "button" }, texts.rails.backToStart);
  const sliderLabel = element("label", { for: "rails-time" }, texts.rails.clock);
  const slider = /** @type {HTMLInputElement} */ (
    element("input", { type: "range", id: "rails-time", min: "0", max: String(sliderSteps), step: "1", value: "0" })
  );
  const motion = element("div", { class: "motion-controls" });
  motion.append(play, reset, sliderLabel, slider);
  const readouts = element("dl", { class: "readouts" });
  /** @type {Record<string, HTMLElement>} */
  const readout = {};
  for (const [key, name, unit] of [
    ["time", texts.rails.time, "s"],
    ["speed", texts.rails.speed, "m/s"],
    ["current", texts.rails.current, "A"],
    ["distance", texts.rails.distance, "m"],
  ]) {
    const value = element("span", { "data-reading": key });
    const detail = element("dd");
    detail.append(value, ` ${unit}`);
    readouts.append(element("dt", {}, name), detail);
    readout[key] = value;
  }
  const span = element("p", { class: "hint" });

  const curves = element("div", { class: "rails-curves" });
  const curveBoxes = ["speed", "current"].map((key) => {
    const figure = element("figure", { "data-curve": key });
    const caption = element("figcaption", {}, key === "speed" ? texts.rails.speedCurve : texts.rails.currentCurve);
    const drawing = element("div", { class: "rails-plot" });
    const said = element("p", { class: "hint" });
    figure.append(caption, drawing, said);
    curves.append(figure);
    return {
      key,
      drawing,
      said,
      shown: /** @type {Shape | null} */ (null),
      built: /** @type {Element | null} */ (null),
      frame: /** @type {RailsFrame | null} */ (null),
    };
  });
  // The curves' width and font, kept from the last resize and the last change of scheme, so that
  // a move of a control does not make the browser lay out the page to learn them.
  let curveWidth = 0;
  /** @type {number | null} */
  let curveSize = null;

  const energy = element("div", { class: "energy" });
  const energyTitle = element("h3", {}, texts.rails.energyTitle);
  const energyBar = element("div", { class: "energy-bar", "aria-hidden": "true" });
  const energyList = element("ul", { class: "energy-parts" });
  /** @type {Record<string, { segment: HTMLElement, value: HTMLElement }>} */
  const energyParts = {};
  for (const part of ["kinetic", "heatResistor", "heatBar"]) {
    const segment = element("span", { class: `energy-${part}` });
    energyBar.append(segment);
    const item = element("li", { "data-energy": part });
    const value = element("span", { class: "value" });
    item.append(element("span", { class: `swatch energy-${part}` }), `${texts.rails.energyParts[part]}: `, value, " J");
    energyList.append(item);
    energyParts[part] = { segment, value };
  }
  const energyTotal = element("p", { class: "hint" });
  energy.append(energyTitle, energyBar, energyList, energyTotal);

  // The instants read, shared with the isolated bar's readings.
  const instantEntry = element("div", { class: "instant-entry" });
  const instantField = /** @type {HTMLInputElement} */ (
    element("input", {
      id: "rails-instant",
      type: "text",
      inputmode: "decimal",
      autocomplete: "off",
      spellcheck: "false",
      "aria-describedby": "rails-instant-refusal",
    })
  );
  const addInstant = element("button", { type: "button", "data-action": "rails-instant" }, texts.rails.addInstant);
  const clearInstants = element("button", { type: "button" }, texts.rails.clearInstants);
  const instantRefusal = element("p", { id: "rails-instant-refusal", class: "refusal" });
  // The refusal's line joins the page with the rails, which the isolated bar's page has not.
  instantEntry.append(
    element("label", { for: "rails-instant" }, texts.rails.instant),
    instantField,
    addInstant,
    clearInstants,
  );
  const typeInstant = () => {
    if (lab.typeInstant(instantField.value).accepted) {
      instantField.value = "";
    }
  };
  addInstant.addEventListener("click", typeInstant);
  instantField.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      typeInstant();
    }
  });
  clearInstants.addEventListener("click", () => lab.clearInstants());
  const readingsTable = element("table", { class: "readings rails-readings" });
  const caption = element("caption", {}, texts.rails.readingsTitle);
  const headRow = element("tr");
  headRow.append(...texts.rails.readingHeads.map((text) => element("th", { scope: "col" }, text)));
  const thead = element("thead");
  thead.append(headRow);
  const tbody = element("tbody");
  readingsTable.append(caption, thead, tbody);

  const reportTitle = element("h3", {}, texts.rails.reportTitle);
  const regimeNote = element("p", { class: "model-note" });
  const densityNote = element("p", { class: "model-note" });
  const report = element("dl", { class: "rails-report" });
  const drawReport = railsReportList(report, true);

  section.append(
    title,
    picture,
    lenz,
    sense,
    motion,
    readouts,
    span,
    curves,
    energy,
    instantEntry,
    readingsTable,
    reportTitle,
    regimeNote,
    densityNote,
    report,
  );

  /** @type {{ shown: Shape, built: Element } | null} */
  let drawn = null;
  const later = catchUpLater(lab);

  /** @param {LabState} state */
  function drawMoment(state) {
    const rails = state.rails;
    const moment = state.railsMoment;
    if (rails === null || moment === null) {
      return;
    }
    const after = railsPicture(rails, moment, state);
    if (drawn === null) {
      drawn = { shown: after, built: build(after, svgNamespace) };
      picture.replaceChildren(drawn.built);
    } else {
      redrawInPlace(drawn.built, drawn.shown, after, svgNamespace);
    }
    setText(sense, texts.rails.senses[moment.sense]);
    setText(readout.time, moment.time.text);
    setText(readout.speed, moment.speed.text);
    setText(readout.current, moment.current.text);
    setText(readout.distance, moment.distance.text);
    const { kinetic, heatResistor, heatBar, work } = moment.energies;
    const parts = { kinetic, heatResistor, heatBar };
    const total = kinetic.value + heatResistor.value + heatBar.value;
    for (const [part, quantity] of Object.entries(parts)) {
      setText(energyParts[part].value, quantity.text);
      const share = total > 0 && Number.isFinite(total) ? (100 * quantity.value) / total : 0;
      setAttributeTo(energyParts[part].segment, "style", `width: ${share.toFixed(2)}%`);
    }
    const energySaid =
      state.circuit === "letGo"
        ? texts.rails.energyLetGo(rails.report.kineticEnergy.text)
        : state.circuit === "pushed"
          ? texts.rails.energyPushed(work.text)
          : texts.rails.energyWork(work.text);
    setText(energyTotal, energySaid);
    const end = clockEnd(state);
    slider.value = String(Math.round(end > 0 ? (state.time / end) * sliderSteps : 0));
    for (const box of curveBoxes) {
      const cursor = box.built?.querySelector("[data-cursor]");
      const curve = rails.curves[/** @type {"speed" | "current"} */ (box.key)];
      if (cursor && curve !== null && box.frame !== null) {
        setAttributeTo(cursor, "d", railsCursorPath(curve, state.time, box.frame));
      }
    }
  }

  /** The curves v(t) and I(t). @param {LabState} state */
  function drawCurves(state) {
    const rails = state.rails;
    curveWidth ||= Math.floor(curveBoxes[0].drawing.clientWidth);
    if (rails === null || curveWidth === 0) {
      return;
    }
    curveSize ??= parseFloat(curveFont()) || 13;
    for (const box of curveBoxes) {
      const curve = rails.curves[/** @type {"speed" | "current"} */ (box.key)];
      if (curve === null) {
        box.drawing.replaceChildren(element("p", { class: "no-curve" }, texts.rails.noCurves));
        box.built = null;
        box.shown = null;
        setText(box.said, "");
        continue;
      }
      const name = box.key === "speed" ? texts.rails.speedAxis : texts.rails.currentAxis;
      const label = box.key === "speed" ? texts.rails.speedCurve : texts.rails.currentCurve;
      // Pushed, nothing changes: τₘ marks no way gone.
      const marked = state.circuit !== "pushed";
      box.frame = railsFrame(curve, curveWidth, curveSize);
      const after = railsCurveShape(
        curve,
        name(curve.axes.values.power),
        texts.rails.timeAxis(curve.axes.time.power),
        label,
        state.time,
        marked,
        box.frame,
      );
      if (box.built === null || box.shown === null) {
        box.built = build(after, svgNamespace);
        box.shown = after;
        box.drawing.replaceChildren(box.built);
      } else {
        redrawInPlace(box.built, box.shown, after, svgNamespace);
      }
      const unit = box.key === "speed" ? "m/s" : "A";
      setText(box.said, marked ? texts.rails.tauSaid(curve.tau.value.text, unit, curve.tau.percent.text) : "");
    }
  }

  /** The report, its notes and the readings' table. @param {LabState} state */
  function drawDetails(state) {
    const rails = state.rails;
    if (rails === null) {
      return;
    }
    const q = rails.report;
    drawReport(q, state.circuit);
    setText(regimeNote, texts.rails.regimeNotes[state.circuit] ?? "");
    setText(densityNote, texts.rails.densityNote(rails.densityMaterial, q.density.text, rails.densityExact));
    setText(span, q.curveEnd.value > 0 ? texts.rails.playSpan(String(playSeconds), q.curveEnd.text) : "");
    tbody.replaceChildren(
      ...rails.readings.map((reading) => {
        const line = element("tr", { "data-rails-instant": reading.time.text });
        const { kinetic, heatResistor, heatBar } = reading.energies;
        for (const quantity of [
          reading.time,
          reading.speed,
          reading.current,
          reading.distance,
          kinetic,
          heatResistor,
          heatBar,
        ]) {
          line.append(element("td", {}, quantity.text));
        }
        return line;
      }),
    );
  }

  /** @param {LabState} state */
  function drawChoice(state) {
    radios.forEach((radio, i) => {
      radio.checked = circuits[i] === state.circuit;
    });
    const rails = onRails(state);
    if (rails && !instantRefusal.isConnected) {
      instantEntry.append(instantRefusal);
    }
    view.dataset.circuit = rails ? "rails" : "isolated";
    section.hidden = !rails;
    const railsControls = byId("rails-controls");
    railsControls.hidden = !rails;
    railsControls.dataset.for = state.circuit;
  }

  lab.observe((state, changed) => {
    if (changed.has("circuit") || changed.has("shown")) {
      drawChoice(state);
    }
    if (!onRails(state)) {
      return;
    }
    // A drag's frames hold the curves and the values it moves; the picture, its readouts, the
    // report and the readings follow as soon as the page has time to spare, as the isolated bar's.
    if (changed.has("rails")) {
      drawCurves(state);
      later("railsDetails", () => drawDetails(lab.state));
      later("railsMoment", () => drawMoment(lab.state));
    } else if (changed.has("railsMoment")) {
      drawMoment(state);
    }
    if (changed.has("instantRefusal")) {
      setText(instantRefusal, state.instantRefusal);
    }
    if (changed.has("playing")) {
      setAttributeTo(play, "aria-pressed", String(state.playing));
      setText(play, state.playing ? texts.rails.pause : texts.rails.play);
    }
  });

  // Both curves stand in columns of one width: the first's box gives it.
  new ResizeObserver(([entry]) => {
    curveWidth = Math.floor(entry.contentRect.width);
    curveSize = null;
    if (curveWidth > 0 && onRails(lab.state)) {
      drawCurves(lab.state);
    }
  }).observe(curveBoxes[0].drawing);
  // The projector's scheme enlarges the curves' text.
  new MutationObserver(() => {
    curveSize = null;
    if (onRails(lab.state)) {
      drawCurves(lab.state);
    }
  }).observe(document.documentElement, { attributeFilter: ["class"] });

  play.addEventListener("click", () => lab.playOrPause());
  reset.addEventListener("click", () => lab.moveTo(0, false));
  slider.addEventListener("input", () => lab.moveTo(Number(slider.value) / sliderSteps, false));
}
