// A drawing as plain records of its elements, built once and then redrawn
// by its differences from the drawing before: a moved control writes only
// the attributes and the texts it changed, and the browser lays out again
// only those. A move builds and compares hundreds of these records: their
// attributes are walked with for...in, which allocates nothing, so that a
// drag leaves less garbage and collects it less often.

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
  for (const key in attributes) {
    written[key] = String(attributes[key]);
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
  for (const key in drawing.attributes) {
    element.setAttribute(key, drawing.attributes[key]);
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
  for (const key in after.attributes) {
    const value = after.attributes[key];
    if (before.attributes[key] !== value) {
      element.setAttribute(key, value);
    }
  }
  for (const key in before.attributes) {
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
  // Live: an element replaced keeps its place, and those added come after
  // the ones drawn before, so each index still names the child drawn from
  // `before` at it.
  const children = element.children;
  for (let i = 0; i < after.length; ++i) {
    const old = before[i];
    if (old === undefined) {
      element.append(build(after[i], namespace));
    } else if (old.name === after[i].name) {
      redraw(children[i], old, after[i], namespace);
    } else {
      element.replaceChild(build(after[i], namespace), children[i]);
    }
  }
  while (children.length > after.length) {
    children[children.length - 1].remove();
  }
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
