// The charging curve as a picture, for the dialogue's view and the
// laboratory's alike: its axes at the program's round ticks, the marks of
// femmax, of the time constant and of t ddpmax, and the readings.

import { note } from "./dom.js";
import { build, redraw, shape, svgNamespace } from "./shapes.js";
import { roomOf, textBox, widthOfText } from "./text_room.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").Curve} Curve */
/** @typedef {import("./bridge.js").Charging} Charging */
/** @typedef {import("./bridge.js").Reading} Reading */
/** @typedef {import("./text_room.js").Box} Box */
/** @typedef {import("./shapes.js").Shape} Shape */

// Head room above femmax, as a fraction of it.
const voltHeadroom = 1.12;
// How many rows a label moves to stand clear before it is left out: the
// reading it numbers stays in the list and in its mark's title.
const mostRowsAway = 8;
// The side of the squares of the plot a reading's number looks for other
// readings in, to stand nearer its own point than theirs: it stands at most
// a few rows from its point, well within the next square.
const spotCellSize = 128;

/**
 * A picture as drawn, to draw on again: the picture, the current curve's
 * line and the cursor's, the drawing they were built from (and the curve's
 * in it), the id of the plot's clipping, what the axes and the marks were
 * drawn from, the time at a horizontal position within it, for picking, and
 * where the cursor's line stands at a time.
 * @typedef {object} CurvePicture
 * @property {SVGElement} picture
 * @property {SVGElement} line
 * @property {SVGElement | null} cursor where one is asked for
 * @property {Shape} drawing
 * @property {Shape} lineShape
 * @property {string} clipId
 * @property {string} key
 * @property {string} marksKey
 * @property {string} curvePoints
 * @property {(offsetX: number) => number} timeAt
 * @property {(time: number) => Record<string, number>} cursorAt
 * @property {(reading: Reading) => void} addReading draws one reading more, its mark and its number,
 *   in the same work however many stand already (for a picture not drawn on again)
 */

/** @param {HTMLElement} container */
export function widthOf(container) {
  return Math.max(300, Math.floor(container.clientWidth || 560));
}

/** @param {Element} container @param {Charging} charging */
export function showNoCurve(container, charging) {
  container.replaceChildren(note("no-curve", texts.noCurve(texts.noCharging[charging.charging] ?? "")));
}

/** The line under a falling curve that says why it falls. */
/** @param {Curve} curve */
export function curveNotes(curve) {
  return curve.femmax < 0 ? [note("curve-note", texts.reversedPolarity)] : [];
}

/** The curve's font as the page's style gives it, for the drawing to lay its text out by. */
export function curveFont() {
  return getComputedStyle(document.documentElement).getPropertyValue("--curve-font");
}

/** @param {Reading} reading */
export function readingText(reading) {
  const text = texts.reading(reading.instant.text, reading.ddp.text);
  const clamped = reading.clamped ? `${text}${texts.clamped}` : text;
  return reading.beforeStart === true ? `${clamped}, ${texts.beforeStart}` : clamped;
}

/** A curve drawn faintly beside the current one, and what tells it apart. */
/** @typedef {{ curve: Curve, label: string }} Ghost */

/**
 * What else a picture holds: the curve whose axes stay while they are fixed
 * (null: the current curve's), the curves kept to compare with, the time a
 * cursor stands at, and the id of a first picture's clipping of its plot
 * area, which the view that draws it keeps apart from every other on the
 * page (a picture drawn on again keeps the one it has).
 * @typedef {{ frame?: Curve | null, ghosts?: Ghost[], cursorTime?: number, clipId?: string }} Comparison
 */

/**
 * A previous picture is drawn on again, so that a moved control lays out
 * only what it changed: the parts that changed are drawn afresh and written
 * onto it, element by element.
 * @param {Curve} curve @param {Reading[]} readings @param {number} width
 * @param {CurvePicture | null} [previous]
 * @param {Comparison} [comparison]
 * @param {string} [font] the picture's, as `curveFont` reads it
 * @returns {CurvePicture}
 */
export function curvePicture(curve, readings, width, previous = null, comparison = {}, font = curveFont()) {
  const ghosts = comparison.ghosts ?? [];
  // Fixed axes stay as they were; otherwise they fit the current curve and every kept one: the time
  // axis the longest's, the volts' the one that reaches furthest from 0, the span every femmax.
  const curves = [curve, ...ghosts.map((ghost) => ghost.curve)];
  const fixed = comparison.frame ?? null;
  const timeFrame = fixed ?? curves.reduce((longest, each) => (endOf(each) > endOf(longest) ? each : longest));
  const voltFrame =
    fixed ?? curves.reduce((tallest, each) => (Math.abs(each.femmax) > Math.abs(tallest.femmax) ? each : tallest));
  const femmaxes = fixed === null ? curves.map((each) => each.femmax) : [fixed.femmax];
  const size = parseFloat(font) || 13;
  // The drawing is as wide as its box, so that its text keeps its size on
  // every screen; its margins and offsets, given for the 13 px text, grow
  // with the text the page's style gives it, as the projector's.
  /** @param {number} at13 */
  const scaled = (at13) => (at13 * size) / 13;
  // A row of text apart from the next, their boxes clear of each other.
  const rowHeight = 1.25 * size;
  /** @param {string} text */
  const widthOf = (text) => widthOfText(text, size);
  const timeAxis = timeFrame.axes.time;
  const voltAxis = voltFrame.axes.volts;
  const margin = {
    // Room for the volts' widest tick label and, left of it, the axis's name turned on its side.
    left: Math.max(scaled(64), scaled(30) + Math.max(...voltAxis.labels.map(widthOf))),
    right: scaled(16),
    top: scaled(22),
    bottom: scaled(48),
  };
  const height = Math.round(Math.min(340, Math.max(220, width * 0.62)) + margin.top + margin.bottom - 70);
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const timeEnd = endOf(timeFrame);
  // From 0 up past femmax, or, for a negative femmax, down past it.
  const voltEnds = [0, ...femmaxes.map((femmax) => femmax * voltHeadroom), ...voltAxis.ticks];
  const voltLow = Math.min(...voltEnds);
  const voltHigh = Math.max(...voltEnds);
  /** @param {number} value @param {number} top */
  const clamp = (value, top, low = 0) => Math.min(Math.max(value, low), top);
  /** @param {number} time */
  const x = (time) => margin.left + (clamp(time, timeEnd) / timeEnd) * plotWidth;
  /** @param {number} volts */
  const y = (volts) =>
    margin.top + plotHeight - ((clamp(volts, voltHigh, voltLow) - voltLow) / (voltHigh - voltLow)) * plotHeight;
  // Where a curve's point stands, past the plot's edges if it lies there.
  /** @param {number} time */
  const freeX = (time) => margin.left + (time / timeEnd) * plotWidth;
  /** @param {number} volts */
  const freeY = (volts) => margin.top + plotHeight - ((volts - voltLow) / (voltHigh - voltLow)) * plotHeight;
  const bottom = margin.top + plotHeight;
  const right = margin.left + plotWidth;
  // What lies far past the fixed axes is drawn on a frame a plot's size around them, which the
  // clipping hides: its own coordinates may pass what a picture's number can hold (v = 1e38).
  const far = {
    left: margin.left - plotWidth,
    right: right + plotWidth,
    top: margin.top - plotHeight,
    bottom: bottom + plotHeight,
  };
  /** @param {number} at */
  const farY = (at) => clamp(at, far.bottom, far.top);
  // The labels of the time lines stand on the side away from femmax, where
  // the curve is not; femmax's just past the time constant, where neither
  // those labels nor the lines reach it on the narrowest plot. On fixed axes
  // femmax's line may run through that side: they stand on the other.
  const labelSides = [
    { at: bottom - scaled(8), step: -rowHeight },
    { at: margin.top + scaled(12), step: rowHeight },
  ];
  if (curve.femmax <= 0) {
    labelSides.reverse();
  }

  // To six digits, as they are written: a span that moved in its last bits
  // only (as r moves it) keeps the picture.
  const key = JSON.stringify([
    width,
    font,
    ...[timeEnd, voltLow, voltHigh].map((end) => end.toPrecision(6)),
    timeAxis,
    voltAxis,
  ]);
  /** @param {number} offsetX */
  const timeAt = (offsetX) => clamp(((offsetX - margin.left) / plotWidth) * timeEnd, timeEnd);
  /** @param {number} time */
  const cursorAt = (time) => {
    const at = x(time);
    return { x1: at, x2: at, y1: margin.top, y2: bottom };
  };
  const clipId = previous?.clipId ?? comparison.clipId ?? "plot-area";
  // By what is drawn, to the pixel, and not by the values: a change that
  // moves nothing on screen (r, which changes neither femmax nor τ) redraws nothing.
  const curvePoints = pointsOf(curve);
  const ghostPoints = ghosts.map((ghost) => [ghost.label, pointsOf(ghost.curve)]);
  const beyond = beyondOf(curve);
  const marksKey = JSON.stringify([
    [x(curve.timeConstant), x(curve.timeToDdpMax), freeY(curve.femmax)].map((at) => at.toFixed(1)),
    [curve.marks.tau.wholePercent.text, curve.marks.ddpmax.wholePercent.text, curve.femmax > 0],
    readings.map((reading) => [
      readingText(reading),
      x(reading.instant.value).toFixed(1),
      freeY(reading.ddp.value).toFixed(1),
    ]),
    ghostPoints,
    beyond === null ? null : [beyond.beyond, beyond.at.toFixed(1)],
  ]);
  // A point of the curve that moved by a tenth of a pixel (as r moves the
  // span in its last bits) moves the curve alone.
  if (previous !== null && previous.key === key && previous.marksKey === marksKey) {
    if (previous.curvePoints !== curvePoints) {
      previous.lineShape.attributes.points = curvePoints;
      previous.line.setAttribute("points", curvePoints);
    }
    return { ...previous, curvePoints, timeAt, cursorAt };
  }
  // The room the marks' texts and the readings' take, for each next one to stand clear of.
  const room = roomOf(width, height);
  // The readings' points by squares of the plot, for a number to be kept nearer its own.
  /** @type {Map<string, number[][]>} */
  const spotCells = new Map();
  const drawing = shape("svg", { viewBox: `0 0 ${width} ${height}`, width, height, role: "img" });
  drawAxes();
  const marks = shape("g", { class: "marks" });
  drawing.children.push(marks);
  const lineShape = drawMarks();
  if (comparison.cursorTime !== undefined) {
    marks.children.push(shape("line", { class: "cursor", ...cursorAt(comparison.cursorTime) }));
  }
  const picture = previous?.picture ?? /** @type {SVGElement} */ (build(drawing, svgNamespace));
  if (previous !== null) {
    redraw(picture, previous.drawing, drawing, svgNamespace);
  }
  const line = /** @type {SVGElement} */ (picture.querySelector("[data-curve]"));
  const cursor = /** @type {SVGElement | null} */ (picture.querySelector(":scope > .marks > .cursor"));
  let readingCount = readings.length;
  /** @param {Reading} reading */
  const addReading = (reading) => {
    const plotArea = /** @type {Element} */ (picture.querySelector(":scope > .marks > [clip-path]"));
    const marksGroup = /** @type {Element} */ (picture.querySelector(":scope > .marks"));
    const spot = readingSpot(reading);
    (spot.outside ? marksGroup : plotArea).append(build(spot.marker, svgNamespace));
    const number = readingLabel(spot, readingCount);
    readingCount += 1;
    if (number !== null) {
      plotArea.append(build(number, svgNamespace));
    }
  };
  return {
    picture,
    line,
    cursor,
    drawing,
    lineShape,
    clipId,
    key,
    marksKey,
    curvePoints,
    timeAt,
    cursorAt,
    addReading,
  };

  function drawAxes() {
    drawing.children.push(shape("title", {}, texts.curveTitle));
    drawing.children.push(shape("rect", { class: "plot-back", x: 0, y: 0, width, height }));
    const clip = shape("clipPath", { id: clipId });
    clip.children.push(shape("rect", { x: margin.left, y: margin.top, width: plotWidth, height: plotHeight }));
    drawing.children.push(clip);
    drawing.children.push(shape("line", { class: "axis", x1: margin.left, y1: bottom, x2: right, y2: bottom }));
    drawing.children.push(
      shape("line", { class: "axis", x1: margin.left, y1: margin.top, x2: margin.left, y2: bottom }),
    );
    // Each axis's ticks in a group of their own, so that a tick more or less
    // on one axis leaves everything after it standing.
    const timeTicks = shape("g", { class: "time-ticks" });
    timeAxis.ticks.forEach((tick, i) => {
      const at = x(tick);
      timeTicks.children.push(
        shape("line", { class: "tick", x1: at, y1: bottom, x2: at, y2: bottom + 5 }),
        shape("text", { x: at, y: bottom + scaled(19), "text-anchor": "middle" }, timeAxis.labels[i]),
      );
    });
    const voltTicks = shape("g", { class: "volt-ticks" });
    voltAxis.ticks.forEach((tick, i) => {
      const at = y(tick);
      const label = { x: margin.left - scaled(8), y: at + scaled(4), "text-anchor": "end" };
      voltTicks.children.push(
        shape("line", { class: "tick", x1: margin.left - 5, y1: at, x2: margin.left, y2: at }),
        shape("text", label, voltAxis.labels[i]),
      );
    });
    drawing.children.push(timeTicks, voltTicks);
    const middle = margin.top + plotHeight / 2;
    drawing.children.push(
      shape(
        "text",
        { x: margin.left + plotWidth / 2, y: height - scaled(8), "text-anchor": "middle" },
        texts.timeAxis(timeAxis.power),
      ),
    );
    const across = scaled(16);
    drawing.children.push(
      shape(
        "text",
        { x: across, y: middle, transform: `rotate(-90 ${across} ${middle})`, "text-anchor": "middle" },
        texts.voltAxis(voltAxis.power),
      ),
    );
  }

  function drawMarks() {
    const plotArea = shape("g", { "clip-path": `url(#${clipId})` });
    marks.children.push(plotArea);
    // On fixed axes femmax, and a reading, may lie past the plot: they are clipped as the curve is.
    const femmaxAt = farY(freeY(curve.femmax));
    plotArea.children.push(
      shape("line", { class: "reference femmax", x1: margin.left, y1: femmaxAt, x2: right, y2: femmaxAt }),
    );
    const constantAt = x(curve.timeConstant);
    label(plotArea, texts.femmaxMark, { x: constantAt + scaled(6), y: femmaxAt - scaled(5) });
    marks.children.push(
      shape("line", { class: "reference time-constant", x1: constantAt, y1: margin.top, x2: constantAt, y2: bottom }),
    );
    const gap = scaled(4);
    const tau = curve.marks.tau;
    const ddpMaxAt = x(curve.timeToDdpMax);
    /** @param {(percent: string) => string} meaning */
    const fits = (meaning) =>
      ddpMaxAt - constantAt > 2 * Math.max(widthOf(meaning("99")), widthOf(texts.ddpMaxMark)) + 3 * gap;
    // Where the two lines stand too close for both whole labels, the per cent
    // alone; closer still, t ddpmax's labels a row further from the axis.
    const meaning = fits(texts.markPercent) ? texts.markPercent : texts.markPercentShort;
    const ddpMaxRow = fits(meaning) ? 0 : 2;
    /** @param {{ at: number, step: number }} side */
    const clearOfFemmax = ({ at, step }) => {
      const rows = [at, at + (ddpMaxRow + 1) * step];
      return !(femmaxAt > Math.min(...rows) - size && femmaxAt < Math.max(...rows) + 0.3 * size);
    };
    const { at: timeLabelAt, step } = labelSides.find(clearOfFemmax) ?? labelSides[0];
    label(marks, texts.timeConstantMark, { x: constantAt + gap, y: timeLabelAt });
    const tauLabel = { x: constantAt + gap, y: timeLabelAt + step, class: "mark-meaning", "data-mark": "tau" };
    label(marks, meaning(tau.wholePercent.text), tauLabel);
    marks.children.push(
      shape("line", { class: "reference ddpmax-time", x1: ddpMaxAt, y1: margin.top, x2: ddpMaxAt, y2: bottom }),
    );
    const ddpMaxName = { x: ddpMaxAt - gap, y: timeLabelAt + ddpMaxRow * step, "text-anchor": "end" };
    label(marks, texts.ddpMaxMark, ddpMaxName);
    const ddpMaxLabel = {
      x: ddpMaxAt - gap,
      y: timeLabelAt + (ddpMaxRow + 1) * step,
      "text-anchor": "end",
      class: "mark-meaning",
      "data-mark": "ddpmax",
    };
    label(marks, meaning(curve.marks.ddpmax.wholePercent.text), ddpMaxLabel);

    drawGhosts(plotArea);
    const curveLine = shape("polyline", { class: "curve-line", "data-curve": "", points: curvePoints });
    plotArea.children.push(curveLine);
    markBeyond();
    drawReadings(plotArea);
    return curveLine;
  }

  /**
   * A text, moved by steps of `away` until it stands clear of those before
   * it, and the room it takes, for later ones to stand clear of. One that
   * finds no room within mostRowsAway steps is left out where `needed` is
   * false, and stands at its place otherwise; the shape drawn, or null.
   * @param {Shape} parent @param {string} text @param {Record<string, string | number>} attributes
   */
  function label(parent, text, attributes, away = 0, needed = true) {
    const made = placed(text, attributes, away, needed);
    if (made !== null) {
      parent.children.push(made);
    }
    return made;
  }

  /** @param {string} text @param {Record<string, string | number>} attributes @param {number} away @param {boolean} needed */
  function placed(text, attributes, away, needed) {
    const start = Number(attributes.y);
    let rows = 0;
    while (away && !room.clear(textBox(text, attributes, size))) {
      if (++rows > mostRowsAway) {
        if (!needed) {
          return null;
        }
        attributes.y = start;
        break;
      }
      attributes.y = start + rows * away;
    }
    room.take(textBox(text, attributes, size));
    return shape("text", attributes, text);
  }

  /**
   * A reading's mark. One before 0 or past the curve's end is not on the
   * curve: it is marked at the plot's edge, whole, outside the plot's
   * clipping, and its title says it lies outside the plot.
   * @param {Reading} reading
   */
  function readingSpot(reading) {
    const radius = scaled(5);
    const time = reading.instant.value;
    const outside = !(time >= 0 && time <= timeEnd * 1.0001);
    const cx = x(time);
    const cy = outside
      ? clamp(freeY(reading.ddp.value), bottom - radius, margin.top + radius)
      : farY(freeY(reading.ddp.value));
    const title = shape("title", {}, readingText(reading) + (outside ? texts.outsidePlot : ""));
    if (reading.beforeStart === true) {
      // Not a point of the curve drawn: an arrow at the left edge, pointing to where it lies.
      const tip = margin.left + 1;
      const d = `M ${tip} ${cy} L ${tip + 2 * radius} ${cy - radius} L ${tip + 2 * radius} ${cy + radius} Z`;
      const arrow = shape("path", { class: "reading before-start", "data-before-start": "", d });
      arrow.children.push(title);
      room.take([tip, cy - radius, tip + 2 * radius, cy + radius]);
      keepSpot(tip + radius, cy);
      return { marker: arrow, outside: true, cx: tip + radius, cy };
    }
    const marker = shape("circle", { class: reading.clamped ? "reading clamped" : "reading", cx, cy, r: radius });
    marker.children.push(title);
    room.take([cx - radius, cy - radius, cx + radius, cy + radius]);
    keepSpot(cx, cy);
    return { marker, outside, cx, cy };
  }

  /**
   * The number of reading `i` beside its mark: nearest its own point where there is room, else a
   * row further at a time towards the wider part of the plot, clear of every text and mark before
   * it; null where there is no room near it.
   * @param {{ cx: number, cy: number }} spot @param {number} i
   */
  function readingLabel({ cx, cy }, i) {
    const text = String(i + 1);
    const own = readingLabelPlace(text, cx, cy, spotsNear(cx, cy));
    if (own !== undefined) {
      return placed(text, own, 0, true);
    }
    // Readings at one point, or piled at the plot's edge.
    const away = cy < margin.top + plotHeight / 2 ? rowHeight : -rowHeight;
    const nearRight = cx > right - scaled(20);
    const place = {
      x: nearRight ? cx - scaled(9) : cx + scaled(9),
      y: away > 0 ? cy + scaled(16) : cy - scaled(9),
      "text-anchor": nearRight ? "end" : "start",
    };
    return placed(text, place, away, false);
  }

  /** @param {number} cx @param {number} cy */
  function cellOf(cx, cy) {
    return `${Math.floor(cx / spotCellSize)},${Math.floor(cy / spotCellSize)}`;
  }

  /** @param {number} cx @param {number} cy */
  function keepSpot(cx, cy) {
    const cell = cellOf(cx, cy);
    const kept = spotCells.get(cell);
    if (kept === undefined) {
      spotCells.set(cell, [[cx, cy]]);
    } else {
      kept.push([cx, cy]);
    }
  }

  /**
   * The readings' points within a square of the plot's around a point: none further can be nearer
   * a number placed beside it.
   * @param {number} cx @param {number} cy
   */
  function spotsNear(cx, cy) {
    /** @type {number[][]} */
    const near = [];
    for (const dx of [-1, 0, 1]) {
      for (const dy of [-1, 0, 1]) {
        near.push(...(spotCells.get(cellOf(cx + dx * spotCellSize, cy + dy * spotCellSize)) ?? []));
      }
    }
    return near;
  }

  /**
   * Each reading's mark, then its number beside it where no other text stands.
   * @param {Shape} plotArea
   */
  function drawReadings(plotArea) {
    const spots = readings.map((reading) => {
      const spot = readingSpot(reading);
      (spot.outside ? marks : plotArea).children.push(spot.marker);
      return spot;
    });
    spots.forEach((spot, i) => {
      const number = readingLabel(spot, i);
      if (number !== null) {
        plotArea.children.push(number);
      }
    });
  }

  /**
   * Where a reading's number stands: at the first place around its point,
   * and then further out, that is clear of every text and mark before it
   * and nearer its own point than any other reading's, so that each number
   * is read as its point's; undefined where there is none.
   * @param {string} text @param {number} cx @param {number} cy @param {number[][]} spots
   */
  function readingLabelPlace(text, cx, cy, spots) {
    const towardsMiddle = cy < margin.top + plotHeight / 2 ? 1 : -1;
    const nearRight = cx > right - scaled(20);
    const sideways = nearRight ? [-1] : [1, -1];
    /** @type {Record<string, string | number>[]} */
    const places = [];
    for (const reach of [1, 1.8, 2.6, 3.4]) {
      for (const vertical of [towardsMiddle, -towardsMiddle, 0]) {
        for (const side of sideways) {
          const y = vertical > 0 ? cy + scaled(16) * reach : vertical < 0 ? cy - scaled(9) * reach : cy + size * 0.35;
          places.push({ x: cx + side * scaled(9) * reach, y, "text-anchor": side > 0 ? "start" : "end" });
        }
      }
    }
    return places.find((place) => {
      const box = textBox(text, place, size);
      const [mx, my] = [(box[0] + box[2]) / 2, (box[1] + box[3]) / 2];
      const own = Math.hypot(mx - cx, my - cy);
      // Within the plot, whose clipping it is drawn in, and clear of the axes' own labels.
      const inside = box[0] >= margin.left + 2 && box[2] <= right && box[1] >= margin.top && box[3] <= bottom;
      const clear = room.clear(box) && !crossesLines(box);
      return inside && clear && spots.every(([ox, oy]) => Math.hypot(mx - ox, my - oy) >= own);
    });
  }

  /**
   * Whether a text's box meets a mark's dashed line: the femmax's across the
   * plot, the time constant's and t ddpmax's from top to bottom.
   * @param {Box} box
   */
  function crossesLines(box) {
    const across = freeY(curve.femmax);
    const downs = [x(curve.timeConstant), x(curve.timeToDdpMax)];
    return (box[1] < across && across < box[3]) || downs.some((at) => box[0] < at && at < box[2]);
  }

  /**
   * The curve's points, each far past the plot put on the far frame; where a step crosses the
   * frame, the point where it does, so that what the plot shows of the step is where it was.
   * @param {Curve} drawn
   */
  function pointsOf(drawn) {
    /** @type {string[]} */
    const points = [];
    let previousX = NaN;
    let previousY = NaN;
    drawn.times.forEach((time, i) => {
      const atX = freeX(time);
      const atY = freeY(drawn.volts[i]);
      if (!Number.isNaN(atX) && !Number.isNaN(atY)) {
        for (const [crossX, crossY] of crossings(previousX, previousY, atX, atY)) {
          points.push(`${crossX.toFixed(1)},${crossY.toFixed(1)}`);
        }
        points.push(`${clamp(atX, far.right, far.left).toFixed(1)},${farY(atY).toFixed(1)}`);
        previousX = atX;
        previousY = atY;
      }
    });
    return points.join(" ");
  }

  /**
   * Where a step from one point to the next crosses the far frame's edges, in order along it.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
   * @returns {number[][]}
   */
  function crossings(x0, y0, x1, y1) {
    const inside = (/** @type {number} */ px, /** @type {number} */ py) =>
      px >= far.left && px <= far.right && py >= far.top && py <= far.bottom;
    if (Number.isNaN(x0) || (inside(x0, y0) && inside(x1, y1))) {
      return [];
    }
    /** @type {number[]} */
    const along = [];
    for (const edge of [far.left, far.right]) {
      along.push((edge - x0) / (x1 - x0));
    }
    for (const edge of [far.top, far.bottom]) {
      along.push((edge - y0) / (y1 - y0));
    }
    return along
      .filter((t) => t > 0 && t < 1)
      .sort((a, b) => a - b)
      .map((t) => [x0 + t * (x1 - x0), y0 + t * (y1 - y0)])
      .filter(([px, py]) => Number.isFinite(px) && Number.isFinite(py))
      .map(([px, py]) => [clamp(px, far.right, far.left), farY(py)]);
  }

  /** Each kept curve, faint, its label at its end, clear of the labels before it. */
  /** @param {Shape} plotArea */
  function drawGhosts(plotArea) {
    for (const [i, ghost] of ghosts.entries()) {
      const line = shape("polyline", { class: "ghost-line", "data-ghost": ghost.label, points: ghostPoints[i][1] });
      line.children.push(shape("title", {}, ghost.label));
      plotArea.children.push(line);
      // At the curve's end, or, for one that leaves the plot, where it leaves it.
      const leaving = ghost.curve.volts.findIndex((volts) => volts > voltHigh || volts < voltLow);
      const last = leaving >= 0 ? leaving : ghost.curve.volts.length - 1;
      // One that leaves past the top is named in the margin above the plot.
      const at =
        leaving >= 0 && curve.femmax > 0
          ? margin.top - scaled(6)
          : clamp(freeY(ghost.curve.volts[last]), bottom - scaled(4), margin.top + scaled(14)) - scaled(4);
      const endX = Math.min(freeX(ghost.curve.times[last]), right) - scaled(4);
      const end = endX - widthOf(ghost.label) >= margin.left;
      const place = {
        x: end ? endX : endX + scaled(8),
        y: at,
        "text-anchor": end ? "end" : "start",
        class: "ghost-label",
      };
      label(marks, ghost.label, place, rowHeight);
    }
  }

  /**
   * Where the current curve leaves the fixed axes: which way, and where along the edge.
   * @param {Curve} drawn
   * @returns {{ beyond: "top" | "bottom" | "right", at: number } | null}
   */
  function beyondOf(drawn) {
    const leaving = drawn.volts.findIndex((volts) => volts > voltHigh || volts < voltLow);
    if (leaving >= 0) {
      const at = clamp(freeX(drawn.times[leaving]), right - 6, margin.left + 6);
      return { beyond: drawn.volts[leaving] > voltHigh ? "top" : "bottom", at };
    }
    if (drawn.times[drawn.times.length - 1] > timeEnd * 1.0001) {
      return { beyond: "right", at: clamp(freeY(drawn.volts[drawn.volts.length - 1]), bottom - 6, margin.top + 6) };
    }
    return null;
  }

  /** Where the current curve leaves the fixed axes, an arrow says it goes on. */
  function markBeyond() {
    if (beyond === null) {
      return;
    }
    const { at } = beyond;
    let d = `M ${right} ${at - 6} L ${right + 8} ${at} L ${right} ${at + 6} Z`;
    if (beyond.beyond !== "right") {
      const edge = beyond.beyond === "top" ? margin.top : bottom;
      const tip = beyond.beyond === "top" ? edge - 8 : edge + 8;
      d = `M ${at - 6} ${edge} L ${at} ${tip} L ${at + 6} ${edge} Z`;
    }
    const arrow = shape("path", { class: "beyond", "data-beyond": beyond.beyond, d });
    arrow.children.push(shape("title", {}, texts.beyondScale));
    marks.children.push(arrow);
  }
}

/** Where a curve's drawing ends. @param {Curve} curve */
function endOf(curve) {
  return curve.times[curve.times.length - 1];
}
