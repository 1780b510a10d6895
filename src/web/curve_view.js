// The laboratory's curve: the picture, drawn on again as the bar changes, the
// cursor at the picture's time, the readings asked, the instant typed; a
// click on the curve asks for a reading there, a drag moves the time.

import { catchUpLater } from "./catch_up.js";
import { curveFont, curveNotes, curvePicture, showNoCurve, widthOf } from "./curve_drawing.js";
import { curveSound } from "./curve_sound.js";
import { byId, inputById, setAttributeTo, setText } from "./dom.js";
import { htmlNamespace, redrawChildren, shape } from "./shapes.js";
import { inputs, onRails } from "./lab_state.js";
import { readout, spoken, texts, undefinedWhy } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").LabState} LabState */
/** @typedef {import("./bridge.js").Reading} Reading */
/** @typedef {import("./curve_drawing.js").CurvePicture} CurvePicture */

// A pointer that moves less than this, in pixels, clicks.
const dragThreshold = 4;
// The curve's description is written once a control has rested this long:
// a screen reader then says it once for a drag, not once for every move.
const describeAfterMillis = 700;

/**
 * The curve in words, for a screen reader: where it goes, its two marks, the readings.
 * @param {import("./lab_state.js").Shown} shown
 */
export function curveDescription(shown) {
  const curve = shown.charging.curve;
  if (curve === null) {
    return texts.noCurve(texts.noCharging[shown.charging.charging] ?? "");
  }
  const { tau, ddpmax } = curve.marks;
  const readings = shown.readings.map((reading, i) =>
    texts.describedReading(i + 1, reading.instant.text, spoken(reading.ddp)),
  );
  return texts.curveDescription(
    {
      femmax: spoken(shown.report.femmax),
      tauPercent: tau.wholePercent.text,
      tau: tau.instant.text,
      maxPercent: ddpmax.wholePercent.text,
      ddpMax: ddpmax.instant.text,
      readings,
    },
    curve.femmax >= 0,
  );
}

/**
 * What tells a kept curve apart from the current bar: the kept bar's values
 * that differ from the current one's, as written.
 * @param {Record<string, string>} written @param {Record<string, import("./bridge.js").Quantity>} report
 */
function ghostLabel(written, report) {
  const differences = inputs
    .filter((input) => written[input.key] !== report[input.key].text)
    .map((input) => texts.differingValue(input.key, written[input.key], input.unit));
  return texts.ghostLabel(differences);
}

/** @param {Lab} lab */
export function curveView(lab) {
  const plot = byId("lab-plot");
  const list = byId("lab-readings");
  const body = /** @type {HTMLTableSectionElement} */ (list.querySelector("tbody"));
  const instantField = inputById("instant");
  const instantRefusal = byId("instant-refusal");
  const description = byId("curve-description");
  const listen = /** @type {HTMLButtonElement} */ (document.querySelector("[data-action=listen]"));
  const sound = curveSound();
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let describing;
  /** @type {CurvePicture | null} */
  let drawn = null;
  // How many pictures have been drawn afresh, each with a clipping of its own.
  let pictures = 0;
  /** @type {number | null} */
  let plotWidth = null;
  /** @type {string | null} */
  let font = null;
  let readingsShown = "";
  /** @type {import("./shapes.js").Shape[]} */
  let rowsShown = [];
  const later = catchUpLater(lab);

  /** @param {LabState} state */
  function drawCurve(state) {
    const shown = state.shown;
    if (shown === null || state.view !== "lab") {
      return;
    }
    const curve = shown.charging.curve;
    if (curve === null) {
      showNoCurve(plot, shown.charging);
      drawn = null;
      return;
    }
    plotWidth ??= widthOf(plot);
    font ??= curveFont();
    const previous = drawn;
    const ghosts = state.kept.map((kept) => ({ curve: kept.curve, label: ghostLabel(kept.written, shown.report) }));
    const cursorTime = state.moment?.time.value ?? 0;
    const clipId = previous?.clipId ?? `plot-area-${++pictures}`;
    const comparison = { frame: state.frame, ghosts, cursorTime, clipId };
    drawn = curvePicture(curve, shown.readings, plotWidth, previous, comparison, font);
    setAttributeTo(drawn.picture, "aria-describedby", description.id);
    const notes = curveNotes(curve);
    const noted = plot.querySelector(".curve-note") !== null;
    // A picture before is drawn on again in place: only a first one, or a note come or gone, is put in.
    if (previous === null || noted !== notes.length > 0) {
      plot.replaceChildren(drawn.picture, ...notes);
    }
    moveCursor(state);
  }

  /** @param {LabState} state */
  function moveCursor(state) {
    const cursor = drawn?.cursor ?? null;
    if (drawn !== null && cursor !== null && state.moment !== null) {
      for (const [key, value] of Object.entries(drawn.cursorAt(state.moment.time.value))) {
        setAttributeTo(cursor, key, String(value));
      }
    }
  }

  function describeSoon() {
    clearTimeout(describing);
    describing = setTimeout(() => {
      const shown = lab.state.shown;
      if (shown !== null) {
        setText(description, curveDescription(shown));
        listen.disabled = shown.charging.curve === null;
      }
    }, describeAfterMillis);
  }

  /** @param {Reading[]} readings @param {string} why the words for a NaN of this bar */
  function drawReadings(readings, why) {
    // By the texts shown: a value that moved in its last bits only is not written again.
    const key = JSON.stringify([
      why,
      readings.map((reading) => [reading.instant.text, reading.ddp.text, reading.percent?.text, reading.clamped]),
    ]);
    if (key === readingsShown) {
      return;
    }
    readingsShown = key;
    list.hidden = readings.length === 0;
    const rows = readings.map((reading) => {
      // Before the start the console still reads the model's curve, prolonged backwards: kept, and said.
      const before = reading.beforeStart === true;
      const row = shape("tr", {
        class: reading.clamped ? "clamped" : "plain",
        ...(before ? { "data-before-start": "" } : {}),
      });
      const instant = shape("th", { scope: "row" });
      instant.children.push(shape("span", {}, reading.instant.text));
      if (before) {
        instant.children.push(shape("span", { class: "before-start" }, texts.beforeStart));
      }
      const percent = reading.percent ?? { value: NaN, text: "" };
      row.children.push(
        instant,
        shape(
          "td",
          {
            "data-instant": reading.instant.text,
            "data-clamped": String(reading.clamped),
            "data-value": reading.ddp.text,
          },
          readout(reading.ddp, why),
        ),
        shape("td", { "data-value": percent.text }, percent.text === "" ? "" : readout(percent)),
        shape("td", {}, reading.clamped ? texts.yes : texts.no),
      );
      return row;
    });
    // Drawn afresh, written onto the rows shown: a reading that changed lays out its cells alone.
    redrawChildren(body, rowsShown, rows, htmlNamespace);
    rowsShown = rows;
  }

  lab.observe((state, changed) => {
    if (changed.has("instantRefusal")) {
      setText(instantRefusal, state.instantRefusal);
    }
    // On rails this curve, its readings and its words give way to the rails' own, and are not
    // drawn; the way back to the isolated bar changes what is shown, which draws them again.
    if (onRails(state)) {
      return;
    }
    if (changed.has("shown") || changed.has("view") || changed.has("kept") || changed.has("frame")) {
      drawCurve(state);
    } else if (changed.has("moment")) {
      moveCursor(state);
    }
    // The readings' table follows a drag once it rests: the curve shows the same readings as it moves.
    if (changed.has("shown") && state.shown !== null) {
      later("readings", () => {
        const shown = lab.state.shown;
        drawReadings(shown?.readings ?? [], shown === null ? texts.undefinedValue : undefinedWhy(shown));
      });
      describeSoon();
    }
  });

  // The width is kept from the last resize, so that a move of a control
  // does not make the browser lay out the page to learn it.
  new ResizeObserver(([entry]) => {
    const width = Math.floor(entry.contentRect.width);
    plotWidth = width > 0 ? Math.max(300, width) : null;
    font = null;
    if (plotWidth !== null) {
      drawCurve(lab.state);
    }
  }).observe(plot);
  // The projector's scheme enlarges the curve's text, on a screen whose width it may leave as it is.
  new MutationObserver(() => {
    font = null;
    drawCurve(lab.state);
  }).observe(document.documentElement, { attributeFilter: ["class"] });

  // The time under a pointer on the curve, or null off it.
  /** @param {MouseEvent} event */
  function timeUnder(event) {
    const picture = plot.querySelector("svg");
    if (drawn === null || picture === null) {
      return null;
    }
    const box = picture.getBoundingClientRect();
    return drawn.timeAt(((event.clientX - box.left) / box.width) * picture.viewBox.baseVal.width);
  }

  /** @type {{ x: number, moved: boolean } | null} */
  let drag = null;
  plot.addEventListener("pointerdown", (event) => {
    drag = { x: event.clientX, moved: false };
  });
  plot.addEventListener("pointermove", (event) => {
    if (drag === null || (!drag.moved && Math.abs(event.clientX - drag.x) < dragThreshold)) {
      return;
    }
    drag.moved = true;
    const time = timeUnder(event);
    if (time !== null) {
      lab.moveToTime(time);
    }
  });
  plot.addEventListener("pointerup", () => {
    setTimeout(() => (drag = null));
  });
  plot.addEventListener("click", (event) => {
    const time = drag !== null && drag.moved ? null : timeUnder(event);
    drag = null;
    if (time !== null) {
      lab.pickInstant(time);
    }
  });

  function addTypedInstant() {
    if (lab.typeInstant(instantField.value).accepted) {
      instantField.value = "";
      instantField.removeAttribute("aria-invalid");
    } else {
      instantField.setAttribute("aria-invalid", "true");
    }
  }

  listen.addEventListener("click", () => {
    const curve = lab.state.shown?.charging.curve ?? null;
    if (sound.playing || curve === null) {
      sound.stop();
      listen.setAttribute("aria-pressed", "false");
      return;
    }
    listen.setAttribute("aria-pressed", "true");
    sound.play(curve, () => listen.setAttribute("aria-pressed", "false"));
  });

  byId("add-instant").addEventListener("click", addTypedInstant);
  instantField.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      addTypedInstant();
    }
  });
  byId("clear-instants").addEventListener("click", () => lab.clearInstants());
}
