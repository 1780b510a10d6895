// The bar in motion: the picture at the laboratory's time, its readouts, the
// time slider, play and pause. Playing, each frame tells the state's clock
// how long it has been, and the picture draws the time the state then has;
// the words for a screen reader change at most once a second.

import { catchUpLater } from "./catch_up.js";
import { byId, inputById, setAttributeTo, setReadout, setText } from "./dom.js";
import { motionEnd, onRails, stillness } from "./lab_state.js";
import { build, redraw, redrawInPlace, shape, svgNamespace } from "./shapes.js";
import { overlaps, textBox } from "./text_room.js";
import { readout, spoken, texts, undefinedWhy } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").LabState} LabState */
/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {import("./bridge.js").Moment} Moment */
/** @typedef {import("./text_room.js").Box} Box */
/** @typedef {import("./shapes.js").Shape} Shape */
/**
 * A scene as drawn: its element, the drawing it shows, and what moves it to another moment.
 * @typedef {{ element: SVGElement, drawing: Shape, moveTo: (moment: Moment) => void }} Scene
 */

// Places for charges at each end of the bar, in rows of two along it, from
// the end inwards: each mark apart from the others at every size.
const chargeRows = 6;
const chargeColumns = 2;
const chargeStep = { x: 11, y: 10 };
const describeEveryMillis = 1000;
const scene = { width: 360, height: 270, barX: 180, middle: 138, arrow: 40 };
// The bar's length on a logarithmic scale, said under the picture: 42 px a
// decade, 0.1, 1 and 10 m drawn 84, 126 and 168 px long; the label gives the
// true length. No shorter than the room its two labels and a row of charges
// at each end take.
const barLength = { shortest: 64, longest: 210, perDecade: 42, fromDecade: -3 };

/**
 * An arrow from (x1, y1) to (x2, y2): a line, and a head where it is long enough for one.
 * @param {number} x1 @param {number} y1 @param {number} x2 @param {number} y2 @param {string} className
 */
function arrow(x1, y1, x2, y2, className) {
  const length = Math.hypot(x2 - x1, y2 - y1);
  /** @type {number[][]} */
  let points = [];
  if (length > 0.5) {
    const [ux, uy] = [(x2 - x1) / length, (y2 - y1) / length];
    const size = Math.min(7, length);
    points = [
      [x2, y2],
      [x2 - ux * size - uy * size * 0.6, y2 - uy * size + ux * size * 0.6],
      [x2 - ux * size + uy * size * 0.6, y2 - uy * size - ux * size * 0.6],
    ];
  }
  const group = shape("g", { class: className });
  group.children.push(
    shape("line", { x1, y1, x2, y2 }),
    shape("polygon", { points: points.map((point) => point.join(",")).join(" ") }),
  );
  return group;
}

// The largest the picture's text is drawn (the projector's), for the field's marks to stand clear of it.
const labelSize = 16;

/**
 * @param {Shape} group @param {number} field
 * @param {number} side where the forces are written @param {number} length the bar's, as drawn
 * @param {Box[]} labels the room the picture's labels take
 */
function drawField(group, field, side, length, labels) {
  if (field === 0 || Number.isNaN(field)) {
    return;
  }
  // A mark's own room, a pixel or two around its ink.
  const reach = 6;
  for (let column = 0; column < 8; ++column) {
    for (let row = 0; row < 4; ++row) {
      const [x, y] = [34 + column * 42, 56 + row * 50];
      // None beside the bar, where its charges gather, nor under the forces' names.
      const besideForces =
        (x - scene.barX) * side > 0 && Math.abs(x - scene.barX) < 100 && Math.abs(y - scene.middle) < 50;
      const nearEnd = Math.abs(Math.abs(y - scene.middle) - length / 2) < 24;
      const besideLabels = (x - scene.barX) * side < 0 && Math.abs(x - scene.barX) < 100 && nearEnd;
      const mark = [x - reach, y - reach, x + reach, y + reach];
      const onALabel = labels.some((box) => overlaps(box, mark));
      if (Math.abs(x - scene.barX) < 34 || besideForces || besideLabels || onALabel) {
        continue;
      }
      group.children.push(
        field > 0
          ? shape("text", { class: "field-mark", x, y: y + 5, "text-anchor": "middle" }, "×")
          : shape("circle", { class: "field-mark", cx: x, cy: y, r: 2.5 }),
      );
    }
  }
}

// A number written by the program, its exponent's sign included.
const writtenNumber = /[-+]?\d[\d.]*(?:e[-+]?\d+)?/g;

/**
 * A sentence whose numbers never break across lines, not even at an
 * exponent's sign.
 * @param {HTMLElement} element @param {string} text
 */
function setSentence(element, text) {
  if (element.textContent === text) {
    return;
  }
  const parts = [];
  let at = 0;
  for (const match of text.matchAll(writtenNumber)) {
    parts.push(text.slice(at, match.index));
    const number = document.createElement("span");
    number.className = "number";
    number.textContent = match[0];
    parts.push(number);
    at = (match.index ?? 0) + match[0].length;
  }
  parts.push(text.slice(at));
  element.replaceChildren(...parts);
}

/** @param {number} length */
function drawnLength(length) {
  const decades = Math.log10(Math.abs(length)) - barLength.fromDecade;
  const drawn = barLength.perDecade * decades;
  return Math.min(Math.max(drawn, barLength.shortest), barLength.longest) || barLength.shortest;
}

/**
 * The bar in the field: the field's marks, the bar, the velocity and the
 * magnetic force on a free electron, drawn once for a bar; and what moves
 * with the picture's time, the area swept until then, the electric force and
 * the charges at the ends, drawn again at each moment. A scene before, of
 * another bar, is drawn on again: only what differs is written.
 * @param {Record<string, Quantity>} report @param {boolean} moving @param {Moment} moment
 * @param {Scene | null} before
 * @returns {Scene}
 */
function motionScene(report, moving, moment, before) {
  const { width, height, barX, middle } = scene;
  const field = report.B.value;
  const speed = report.v.value;
  const radius = Math.abs(report.r.value);
  // The radius on a compressed scale: a decade a few pixels.
  const thickness = Math.min(Math.max(4 + 3 * (Math.log10(radius) + 4), 3), 20) || 3;
  const length = drawnLength(report.L.value);
  const barTop = middle - length / 2;
  const barBottom = middle + length / 2;
  // The positive end is where v × B points along the bar.
  const plusOnTop = report.femmax.value > 0;
  const ahead = speed < 0 ? -1 : 1;
  const side = -ahead;
  const forceX = barX + side * (thickness / 2 + 16);
  /** @param {number} y */
  const besideForces = (y) => ({
    x: forceX + side * 8,
    y,
    "text-anchor": side > 0 ? "start" : "end",
  });

  const drawing = shape("svg", {
    viewBox: `0 0 ${width} ${height}`,
    role: "img",
    "aria-labelledby": "motion-title",
    "aria-describedby": "motion-state",
    "data-picture": "",
  });
  const picture = drawing.children;
  picture.push(shape("title", { id: "motion-title" }, texts.pictureTitle));
  picture.push(shape("rect", { class: "field-region", x: 10, y: 24, width: width - 20, height: height - 50 }));
  // The field's marks stand behind everything, and clear of every label, drawn once the labels are placed.
  const fieldMarks = shape("g");
  picture.push(fieldMarks);
  /** @type {Box[]} */
  const labels = [];
  /** @param {Record<string, string | number>} attributes @param {string} text */
  const label = (attributes, text) => {
    labels.push(textBox(text, attributes, labelSize));
    picture.push(shape("text", attributes, text));
  };
  const fieldText = field > 0 ? texts.fieldIn : field < 0 ? texts.fieldOut : texts.fieldZero;
  picture.push(shape("text", { x: 16, y: 17 }, fieldText));
  // The area swept until the picture's time, its width in proportion to the
  // time: none at t = 0, the whole strip at the end of the span.
  const end = report.curveEnd.value;
  const stripStart = ahead > 0 ? 24 : barX + thickness / 2;
  const stripEnd = ahead > 0 ? barX - thickness / 2 : width - 24;
  /** @param {number} share */
  const sweptAt = (share) => {
    const sweptWidth = (stripEnd - stripStart) * share;
    const x = ahead > 0 ? stripEnd - sweptWidth : stripStart;
    return shape("rect", { class: "swept", x, y: barTop, width: sweptWidth, height: length, "data-swept": share });
  };
  const share = shareOf(moment);
  const swept = sweptAt(share);
  picture.push(swept);
  // Under a short bar's strip, clear of the forces' names.
  const sweptLabel = {
    x: (stripStart + stripEnd) / 2,
    y: Math.max(barBottom - 6, middle + 56),
    "text-anchor": "middle",
  };
  label(sweptLabel, texts.swept);
  picture.push(shape("rect", { class: "bar", x: barX - thickness / 2, y: barTop, width: thickness, height: length }));
  // Clear of the charges, which stand wider than a thin bar.
  const lengthLabel = {
    x: barX + ahead * (Math.max(thickness / 2, 10) + 6),
    y: barTop + 12,
    "text-anchor": ahead > 0 ? "start" : "end",
  };
  label(lengthLabel, texts.barLength(report.L.text));
  label({ ...lengthLabel, y: barBottom - 4 }, texts.radius(report.r.text));
  if (speed !== 0 && !Number.isNaN(speed)) {
    const start = barX + ahead * (thickness / 2 + 6);
    const tip = start + ahead * 56;
    picture.push(arrow(start, middle + 10, tip, middle + 10, "velocity"));
    // The arrow's head reaches into the field's marks: none stands on it.
    labels.push([Math.min(start, tip), middle + 4, Math.max(start, tip), middle + 16]);
    label({ x: start + ahead * 62, y: middle + 14, "text-anchor": ahead > 0 ? "start" : "end" }, texts.velocity);
  }
  // On an electron: -e v × B towards the end it gathers at, the negative
  // one; -e E, growing as the ends charge, against it.
  const toMinus = plusOnTop ? 1 : -1;
  /** @param {number} fraction */
  const electricAt = (fraction) =>
    arrow(forceX, middle, forceX, middle - toMinus * scene.arrow * fraction, "force-electric");
  const fraction = fractionOf(moment);
  const electricForce = electricAt(fraction);
  if (moving) {
    picture.push(arrow(forceX, middle, forceX, middle + toMinus * scene.arrow, "force-magnetic"));
    label(besideForces(middle + toMinus * 30), texts.magneticForce);
    picture.push(electricForce);
    label(besideForces(middle - toMinus * 24), texts.electricForce);
  }
  picture.push(shape("circle", { class: "carrier", cx: barX, cy: middle, r: 5 }));
  label({ x: forceX + side * 8, y: middle + 4, "text-anchor": side > 0 ? "start" : "end" }, texts.electron);
  drawField(fieldMarks, field, side, length, labels);
  const ends = [
    [barTop, 1],
    [barBottom, -1],
  ];
  // Each end's marks in a group of their own: a mark more at one end leaves the other's standing.
  /** @param {number} shown */
  const chargesAt = (shown) => {
    const charges = shape("g", { class: "charges" });
    ends.forEach(([endY, inwards], i) => {
      const sign = (i === 0) === plusOnTop ? "+" : "−";
      const atEnd = shape("g");
      for (let place = 0; place < shown; ++place) {
        const column = place % chargeColumns;
        const row = Math.floor(place / chargeColumns);
        const at = {
          x: barX + (column - (chargeColumns - 1) / 2) * chargeStep.x,
          y: endY + inwards * (chargeStep.y / 2 + row * chargeStep.y),
          "text-anchor": "middle",
          "dominant-baseline": "central",
          "data-charge": sign === "+" ? "+" : "-",
        };
        atEnd.children.push(shape("text", { class: sign === "+" ? "charge plus" : "charge minus", ...at }, sign));
      }
      charges.children.push(atEnd);
    });
    return charges;
  };
  // A short bar holds fewer rows at each end, so that the two ends' marks never meet.
  const places = chargeColumns * Math.min(chargeRows, Math.floor((length / 2 - 2) / chargeStep.y));
  const shown = chargesShown(fraction, places);
  const charges = chargesAt(shown);
  picture.push(charges);

  const element = before?.element ?? /** @type {SVGElement} */ (build(drawing, svgNamespace));
  if (before !== null) {
    redraw(element, before.drawing, drawing, svgNamespace);
  }
  /** @param {string} selector */
  const part = (selector) => /** @type {SVGElement} */ (element.querySelector(selector));
  const parts = { swept: part(".swept"), electricForce: part(".force-electric"), charges: part(".charges") };
  const drawn = { share, shown, fraction };

  /** @param {Moment} next */
  const moveTo = (next) => {
    const nextShare = shareOf(next);
    const nextFraction = fractionOf(next);
    const nextShown = chargesShown(nextFraction, places);
    if (nextShare !== drawn.share) {
      redrawInPlace(parts.swept, swept, sweptAt(nextShare), svgNamespace);
    }
    if (moving && nextFraction !== drawn.fraction) {
      redrawInPlace(parts.electricForce, electricForce, electricAt(nextFraction), svgNamespace);
    }
    // The marks change a dozen times in the whole span: written only then.
    if (nextShown !== drawn.shown) {
      redrawInPlace(parts.charges, charges, chargesAt(nextShown), svgNamespace);
    }
    Object.assign(drawn, { share: nextShare, shown: nextShown, fraction: nextFraction });
  };
  return { element, drawing, moveTo };

  /** @param {Moment} at */
  function shareOf(at) {
    return moving && end > 0 ? Math.min(Math.max(at.time.value / end, 0), 1) : 0;
  }
  /** @param {Moment} at */
  function fractionOf(at) {
    return moving ? Math.min(Math.max(at.ddp.value / report.femmax.value, 0), 1) : 0;
  }
}

/** @param {number} fraction @param {number} places */
function chargesShown(fraction, places) {
  return Math.round(places * fraction);
}

/** @param {Lab} lab */
export function pictureView(lab) {
  const picture = byId("motion-picture");
  const state = byId("motion-state");
  const ends = byId("motion-ends");
  const scales = byId("motion-scales");
  const note = byId("motion-note");
  const playButton = /** @type {HTMLButtonElement} */ (document.querySelector("[data-action=play]"));
  const timeSlider = inputById("motion-time");
  const readouts = {
    time: /** @type {HTMLElement} */ (document.querySelector("[data-quantity=time]")),
    ddp: /** @type {HTMLElement} */ (document.querySelector("[data-quantity=ddp]")),
    percent: byId("motion-percent"),
    distance: byId("motion-distance"),
    scale: byId("motion-scale"),
  };
  const slowdown = byId("motion-slowdown");
  const unitOf = (/** @type {string} */ key) =>
    /** @type {HTMLElement} */ (document.querySelector(`[data-unit=${key}]`));
  const units = { time: unitOf("time"), ddp: unitOf("ddp"), percent: unitOf("percent"), distance: unitOf("distance") };
  // The units as the page was made with them, to put back once a value has meaning again.
  const unitsText = {
    time: units.time.textContent ?? "",
    ddp: units.ddp.textContent ?? "",
    percent: units.percent.textContent ?? "",
    distance: units.distance.textContent ?? "",
  };
  const reducedMotion = matchMedia("(prefers-reduced-motion: reduce)");
  const sliderSteps = Number(timeSlider.max);
  // When the clock was last told, when the words were last written, whether a frame is asked.
  const play = { toldAt: 0, describedAt: -Infinity, frame: false };
  /** @type {number | null} */
  let redraw = null;
  /** @type {{ report: Record<string, Quantity>, moving: boolean, scene: Scene } | null} */
  let drawing = null;
  const later = catchUpLater(lab);

  // The words a screen reader reads, hidden from sight: playing, they lag
  // the readouts by up to a second; what is seen has no number that lags.
  /** @param {LabState} lab @param {boolean} moving */
  function describe(lab, moving) {
    const moment = lab.moment;
    if (moment === null) {
      return;
    }
    const words = moving
      ? texts.moment(spoken(moment.time), spoken(moment.ddp), spoken(moment.percent), positiveEnd(lab))
      : texts.notCharging;
    setText(state, words);
  }

  /** @param {LabState} lab */
  function positiveEnd(lab) {
    const report = lab.shown?.report;
    return report !== undefined && report.femmax.value > 0 ? texts.upperEnd : texts.lowerEnd;
  }

  /** The picture and the readouts at the state's time. */
  /** @param {LabState} lab */
  function drawMoment(lab) {
    const shown = lab.shown;
    const moment = lab.moment;
    if (shown === null || moment === null) {
      return;
    }
    const moving = stillness(shown) === "";
    if (drawing === null || drawing.report !== shown.report || drawing.moving !== moving) {
      const before = drawing?.scene ?? null;
      drawing = { report: shown.report, moving, scene: motionScene(shown.report, moving, moment, before) };
      if (before === null) {
        picture.replaceChildren(drawing.scene.element);
      }
    }
    drawing.scene.moveTo(moment);
    // A value without meaning in words and without its unit; its digits in data-value.
    const why = undefinedWhy(shown);
    for (const key of /** @type {const} */ (["time", "ddp", "percent", "distance"])) {
      const quantity = moment[key];
      setReadout(readouts[key], readout(quantity, why), quantity.text);
      setText(units[key], Number.isFinite(quantity.value) ? unitsText[key] : "");
    }
    setSentence(readouts.scale, texts.atomScale(spoken(moment.atoms), spoken(shown.report.atomDiameter)));
    setAttributeTo(timeSlider, "aria-valuetext", texts.timeValue(spoken(moment.time)));
    timeSlider.value = String(Math.round(lab.position * sliderSteps));
    const now = performance.now();
    if (!lab.playing || now - play.describedAt >= describeEveryMillis) {
      play.describedAt = now;
      // Read out once a drag rests, not at each of its moves.
      later("describe", () => describe(lab, moving));
    }
  }

  /** What the bar's values decide: whether it moves, the notes, the slowdown. */
  let scalesWritten = /** @type {string | null} */ (null);
  /**
   * The picture's scales: the strip's, while the bar moves (its time a result, hidden with the
   * others, words in its place), and the bar's length's.
   * @param {string} end the strip's time, or "" for a still bar
   */
  function drawScales(end) {
    if (end === scalesWritten) {
      return;
    }
    scalesWritten = end;
    if (end === "") {
      scales.replaceChildren(texts.pictureScales(false));
      return;
    }
    const time = document.createElement("span");
    time.className = "computed";
    setSentence(time, texts.sweptScaleTime(end));
    const mark = document.createElement("span");
    mark.className = "hidden-mark";
    mark.textContent = texts.resultsHiddenAside;
    scales.replaceChildren(texts.sweptScale, time, mark, texts.pictureScales(true));
  }

  /** @param {LabState} lab */
  function drawBar(lab) {
    const shown = /** @type {import("./lab_state.js").Shown} */ (lab.shown);
    const why = stillness(shown);
    timeSlider.disabled = why !== "";
    playButton.disabled = why !== "" || reducedMotion.matches;
    const report = shown.report;
    // Which end a reversed bar charges positively is said under the curve
    // and in #motion-ends; here only what the picture cannot show.
    const signNote = report.L.value < 0 ? texts.negativeLength : "";
    setText(note, why !== "" ? texts.stillPicture(why) : signNote);
    setText(ends, why !== "" ? "" : texts.positiveEnd(positiveEnd(lab)));
    drawScales(why === "" ? spoken(report.curveEnd) : "");
    const slowedBy = lab.slowdown;
    later("slowdown", () => {
      if (why !== "" || slowedBy === null) {
        setText(slowdown, "");
      } else {
        setSentence(slowdown, reducedMotion.matches ? texts.reducedMotion : texts.slowedDown(spoken(slowedBy)));
      }
    });
  }

  // A change of the bar is drawn in the same task as the curve, so that a
  // frame lays the page out once; during a drag, at the next catch-up.
  function drawNow() {
    if (redraw !== null) {
      cancelAnimationFrame(redraw);
      redraw = null;
    }
    if (lab.state.shown !== null) {
      drawBar(lab.state);
      drawMoment(lab.state);
    }
  }

  // A change of the motion's setting redraws the picture once, in the next frame.
  function drawSoon() {
    if (redraw === null) {
      redraw = requestAnimationFrame(() => {
        redraw = null;
        if (lab.state.shown !== null) {
          drawBar(lab.state);
          drawMoment(lab.state);
        }
      });
    }
  }

  /** @param {number} now */
  function frame(now) {
    play.frame = false;
    if (!lab.state.playing) {
      return;
    }
    const since = now - play.toldAt;
    play.toldAt = now;
    lab.step(since);
  }

  lab.observe((now, changed) => {
    // On rails the picture gives way to the rails' own, and is drawn again on the way back, which
    // changes what is shown; its clock still runs theirs.
    const hidden = onRails(now);
    if (changed.has("shown")) {
      // A drag's frames hold the curve and the values it moves; the picture follows as soon as the
      // page has time to spare (at once on a fast machine), and at the latest once the drag rests.
      if (!hidden) {
        later("picture", drawNow);
      }
      return;
    }
    if (changed.has("playing")) {
      setAttributeTo(playButton, "aria-pressed", String(now.playing));
      if (now.playing && changed.has("position") === false) {
        play.toldAt = performance.now();
      }
    }
    if (changed.has("moment") && !hidden) {
      drawMoment(now);
    }
    if (now.playing && !play.frame) {
      play.frame = true;
      requestAnimationFrame(frame);
    }
  });

  playButton.addEventListener("click", () => lab.playOrPause());
  byId("motion-reset").addEventListener("click", () => lab.moveTo(0, false));
  timeSlider.addEventListener("input", () => lab.moveTo(Number(timeSlider.value) / sliderSteps, false));
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      lab.play(false);
    }
  });
  reducedMotion.addEventListener("change", () => {
    lab.play(false);
    drawSoon();
  });
  return { motionEnd: () => motionEnd(lab.state.shown) };
}
