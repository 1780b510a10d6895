// A curve of the bar on rails, v(t) or I(t), as a drawing (shapes.js): its
// axes with the program's ticks, the curve, the mechanical time marked with
// what it means, and a cursor at the picture's time.

import { shape } from "./shapes.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").RailsCurve} RailsCurve */
/** @typedef {import("./shapes.js").Shape} Shape */

const width = 360;
const height = 210;
const margin = { left: 58, right: 14, top: 16, bottom: 44 };

/** @param {Shape} parent @param {Shape[]} children */
function holding(parent, children) {
  parent.children.push(...children);
  return parent;
}

/**
 * The cursor's line at the picture's time, as the drawing places it.
 * @param {RailsCurve} curve @param {number} time
 */
export function railsCursorPath(curve, time) {
  const plotWidth = width - margin.left - margin.right;
  const timeEnd = curve.times[curve.times.length - 1];
  const x = margin.left + (Math.min(Math.max(time, 0), timeEnd) / timeEnd) * plotWidth;
  return `M${x.toFixed(1)} ${margin.top}V${height - margin.bottom}`;
}

/**
 * @param {RailsCurve} curve @param {string} axisName the value axis's name, with its power of ten
 * @param {string} timeName the time axis's name @param {string} label what the drawing shows
 * @param {number} cursorTime the picture's time @param {boolean} marked whether τₘ is marked
 * @returns {Shape}
 */
export function railsCurveShape(curve, axisName, timeName, label, cursorTime, marked) {
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const timeEnd = curve.times[curve.times.length - 1];
  const ends = [0, ...curve.axes.values.ticks, ...curve.values.filter(Number.isFinite)];
  const low = Math.min(...ends);
  const high = Math.max(...ends);
  const span = high - low || 1;
  /** @param {number} time */
  const x = (time) => margin.left + (Math.min(Math.max(time, 0), timeEnd) / timeEnd) * plotWidth;
  /** @param {number} value */
  const y = (value) => margin.top + plotHeight - ((value - low) / span) * plotHeight;
  const bottom = margin.top + plotHeight;
  const right = margin.left + plotWidth;
  const svg = shape("svg", {
    viewBox: `0 0 ${width} ${height}`,
    role: "img",
    "aria-label": label,
    class: "rails-curve-drawing",
  });
  const axes = shape("path", {
    d: `M${margin.left} ${margin.top}V${bottom}H${right}M${margin.left} ${y(0)}H${right}`,
    class: "axis",
  });
  const timeTicks = curve.axes.time.ticks.map((tick, i) =>
    shape("text", { x: x(tick), y: bottom + 14, "text-anchor": "middle", class: "tick" }, curve.axes.time.labels[i]),
  );
  const valueTicks = curve.axes.values.ticks.map((tick, i) =>
    shape(
      "text",
      { x: margin.left - 5, y: y(tick) + 4, "text-anchor": "end", class: "tick" },
      curve.axes.values.labels[i],
    ),
  );
  const points = curve.times.map((time, i) => `${x(time).toFixed(1)},${y(curve.values[i]).toFixed(1)}`).join(" ");
  const tau = curve.tau.instant.value;
  const tauX = x(tau);
  const tauParts = [
    shape("path", { d: `M${tauX} ${margin.top}V${bottom}`, class: "tau-line" }),
    shape("circle", { cx: tauX, cy: y(curve.tau.value.value), r: 3.5, class: "tau-point" }),
    shape("text", { x: tauX + 4, y: margin.top + 10, class: "tau-label" }, texts.rails.tauMark),
    shape(
      "text",
      { x: tauX + 4, y: margin.top + 24, class: "tau-label" },
      texts.rails.tauMeaning(String(Math.round(curve.tau.percent.value))),
    ),
  ];
  const cursor = shape("path", { d: railsCursorPath(curve, cursorTime), class: "cursor", "data-cursor": "" });
  return holding(svg, [
    axes,
    ...timeTicks,
    ...valueTicks,
    shape(
      "text",
      { x: (margin.left + right) / 2, y: height - 6, "text-anchor": "middle", class: "axis-name" },
      timeName,
    ),
    shape(
      "text",
      {
        x: 12,
        y: (margin.top + bottom) / 2,
        transform: `rotate(-90 12 ${(margin.top + bottom) / 2})`,
        "text-anchor": "middle",
        class: "axis-name",
      },
      axisName,
    ),
    shape("polyline", { points, class: "trace" }),
    ...(marked ? tauParts : []),
    cursor,
  ]);
}
