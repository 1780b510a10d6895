// A drawing as plain records of its elements, built once and then redrawn
// by its differences from the drawing before: a moved control writes only
// the attributes and the texts it changed, and the browser lays out again
// only those.

import { setText } from "./dom.js";

export const svgNamespace = "http://www.w3.org/2000/svg";
export const htmlNamespace = "http://www.w3.org/1999/xhtml";

/**
 * An element to draw: its name, its attributes, its text (for an element
 * with no children) and its children.
 * @typedef {{ name: string, attributes: Record<string, string>, text: string | undefined, children: Shape[] }} Shape
 */

/**
 * @param {string} name @param {Record<string, string | number>} [attributes] @param {string} [text]
 * @returns {Shape}
 */
export function shape(name, attributes = {}, text = undefined) {
  /** @type {Record<string, string>} */
  const written = {};
  for (const [key, value] of Object.entries(attributes)) {
    written[key] = String(value);
  }
  return { name, attributes: written, text, children: [] };
}

/**
 * The elements of a drawing, new.
 * @param {Shape} drawing @param {string} namespace
 * @returns {Element}
 */
export function build(drawing, namespace) {
  const element = document.createElementNS(namespace, drawing.name);
  for (const [key, value] of Object.entries(drawing.attributes)) {
    element.setAttribute(key, value);
  }
  if (drawing.text !== undefined) {
    element.textContent = drawing.text;
  }
  element.append(...drawing.children.map((child) => build(child, namespace)));
  return element;
}

/**
 * Makes `element`, built or last redrawn from `before`, what `after` draws:
 * an element whose name stays is kept, with only what differs written.
 * @param {Element} element @param {Shape} before @param {Shape} after @param {string} namespace
 */
export function redraw(element, before, after, namespace) {
  for (const [key, value] of Object.entries(after.attributes)) {
    if (before.attributes[key] !== value) {
      element.setAttribute(key, value);
    }
  }
  for (const key of Object.keys(before.attributes)) {
    if (!(key in after.attributes)) {
      element.removeAttribute(key);
    }
  }
  if (after.text !== before.text) {
    setText(element, after.text ?? "");
  }
  redrawChildren(element, before.children, after.children, namespace);
}

/**
 * The children of `element`, drawn from `before`, made what `after` draws.
 * @param {Element} element @param {Shape[]} before @param {Shape[]} after @param {string} namespace
 */
export function redrawChildren(element, before, after, namespace) {
  const kept = [...element.children];
  after.forEach((child, i) => {
    const old = before[i];
    if (old === undefined) {
      element.append(build(child, namespace));
    } else if (old.name === child.name) {
      redraw(kept[i], old, child, namespace);
    } else {
      element.replaceChild(build(child, namespace), kept[i]);
    }
  });
  kept.slice(after.length).forEach((child) => child.remove());
}

/**
 * Redraws `element` from `shown` to `after`, and keeps `after` in `shown`'s
 * record, so that the drawing that holds it stays what is on screen.
 * @param {Element} element @param {Shape} shown @param {Shape} after @param {string} namespace
 */
export function redrawInPlace(element, shown, after, namespace) {
  redraw(element, shown, after, namespace);
  Object.assign(shown, after);
}
