// Formulas as MathML, which the browsers typeset themselves: fractions,
// subscripts and powers as a textbook writes them, and the program's numbers
// as it wrote them.

const mathNamespace = "http://www.w3.org/1998/Math/MathML";

/** @typedef {Element} MathNode */

/** @param {string} name @param {Array<MathNode | string>} children */
function element(name, children) {
  const node = document.createElementNS(mathNamespace, name);
  node.append(...children);
  return node;
}

/** A name, in italic when it is one letter. @param {string} text */
export const mi = (text) => element("mi", [text]);
/** A number, as the program wrote it. @param {string} text */
export const mn = (text) => element("mn", [text]);
/** Words within a formula. @param {string} text */
export const mtext = (text) => element("mtext", [text]);
/** @param {string} text */
export const mo = (text) => element("mo", [text]);
/** @param {...MathNode} children */
export const row = (...children) => element("mrow", children);
/** @param {MathNode} over @param {MathNode} under */
export const fraction = (over, under) => element("mfrac", [over, under]);
/** @param {MathNode} base @param {MathNode} index */
export const sub = (base, index) => element("msub", [base, index]);
/** @param {MathNode} base @param {MathNode} power */
export const sup = (base, power) => element("msup", [base, power]);
/** The product of the factors, a dot between names, a cross between numbers. */
/** @param {MathNode[]} factors @param {string} [sign] */
export const product = (factors, sign = "\u2062") =>
  row(...factors.flatMap((factor, i) => (i === 0 ? [factor] : [mo(sign), factor])));
/** A formula to stand in a line of text. @param {...MathNode} children */
export const math = (...children) => element("math", children);
