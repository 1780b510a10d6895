// What the views share to build their elements. What a redraw leaves as it
// was is not written again, so that the browser does not lay it out again.

/** @param {string} className @param {string} text */
export function note(className, text) {
  const paragraph = document.createElement("p");
  paragraph.className = className;
  paragraph.textContent = text;
  return paragraph;
}

/** @param {string} id */
export function byId(id) {
  const element = document.getElementById(id);
  if (element === null) {
    throw new Error(`the page has no #${id}`);
  }
  return element;
}

/** @param {string} id */
export function inputById(id) {
  return /** @type {HTMLInputElement} */ (byId(id));
}

/** @param {Element} element @param {string} text */
export function setText(element, text) {
  if (element.textContent === text) {
    return;
  }
  // A text node kept, its characters changed, is laid out again; one
  // replaced is also taken out of the layout tree and built again.
  const only = element.firstChild;
  if (text !== "" && only instanceof Text && only.nextSibling === null) {
    only.data = text;
  } else {
    element.textContent = text;
  }
}

/** @param {Element} element @param {string} name @param {string} value */
export function setAttributeTo(element, name, value) {
  if (element.getAttribute(name) !== value) {
    element.setAttribute(name, value);
  }
}

/** @param {HTMLInputElement | HTMLSelectElement} element @param {string} value */
export function setValue(element, value) {
  if (element.value !== value) {
    element.value = value;
  }
}

/**
 * A readout: what it shows (the program's digits, or the words for a value without meaning), and the
 * program's digits always in its data-value.
 * @param {Element} element @param {string} shown @param {string} digits
 */
export function setReadout(element, shown, digits) {
  setText(element, shown);
  setAttributeTo(element, "data-value", digits);
  // Words may wrap, where a number never breaks.
  element.toggleAttribute("data-words", shown !== digits);
}

/**
 * An element with its attributes and, if given, its text.
 * @param {string} name @param {Record<string, string>} [attributes] @param {string} [text]
 * @returns {HTMLElement}
 */
export function element(name, attributes = {}, text) {
  const made = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, value);
  }
  if (text !== undefined) {
    made.textContent = text;
  }
  return made;
}
