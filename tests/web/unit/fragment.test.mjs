// The address's fragment, read and written without a browser.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { projectorIn, readFragment, withProjector, writeFragment } from "../../../src/web/fragment.js";

/** The texts of a fragment's values, or their refusals marked as such. */
function shown(fragment) {
  const read = readFragment(fragment);
  const piece = (each) => each.text ?? `refused: ${each.refusal}`;
  return {
    values: Object.fromEntries([...read.values].map(([key, each]) => [key, piece(each)])),
    instants: read.instants.map(piece),
    given: read.given,
  };
}

describe("reading a fragment", () => {
  test("values and instants come decoded, each key once, in the order given", () => {
    assert.deepEqual(shown("#B=0.5&v=-10&L=2&rho=1.7e-8&r=0.01&t=1e-19,2"), {
      values: { B: "0.5", v: "-10", L: "2", rho: "1.7e-8", r: "0.01" },
      instants: ["1e-19", "2"],
      given: true,
    });
    assert.deepEqual(shown("B=1&B=2"), { values: { B: "2" }, instants: [], given: true });
  });

  test("an empty value is an empty text, as blanks are, and so are empty instants", () => {
    assert.deepEqual(shown("#B=&t=1,,2,"), { values: { B: "" }, instants: ["1", "", "2", ""], given: true });
    assert.deepEqual(shown("#t="), { values: {}, instants: [""], given: true });
  });

  test("a + stays a +, bare or escaped, and a space is only ever %20", () => {
    assert.deepEqual(shown("#B=+0.5&v=%2B10&L=1e+2&r=%201&t=+1,%2B2"), {
      values: { B: "+0.5", v: "+10", L: "1e+2", r: " 1" },
      instants: ["+1", "+2"],
      given: true,
    });
  });

  test("a broken escape is refused with the piece it stands in, never thrown", () => {
    for (const piece of ["%", "%zz", "1%2", "%C3", "%E2%82"]) {
      const read = readFragment(`#B=${piece}&t=${piece},1`);
      assert.match(read.values.get("B")?.refusal ?? "", new RegExp(`«${piece}».*%`), piece);
      assert.equal(read.instants[0].refusal, read.values.get("B")?.refusal);
      assert.deepEqual(read.instants[1], { text: "1" });
    }
    assert.match(readFragment("#B=%00").values.get("B")?.refusal ?? "", /«%00».*nullo/);
    assert.match(readFragment("#B=1%002").values.get("B")?.refusal ?? "", /«1%002»/);
  });

  test("pieces with no key, or a key that cannot be decoded, give nothing", () => {
    for (const fragment of ["", "#", "#&&", "#=5", "#B", "#%zz=1"]) {
      assert.deepEqual(shown(fragment), { values: {}, instants: [], given: false }, fragment);
    }
  });
});

describe("writing a fragment", () => {
  test("every text comes back as it went, whatever it holds", () => {
    const texts = ["0.5", "+1", "1e+2", " 2 ", "a&b=c", "1,5", "100%", "ρ", ""];
    const values = texts.map((text, i) => [`k${i}`, text]);
    const fragment = writeFragment(values, texts);
    const read = readFragment(fragment);
    assert.deepEqual(
      [...read.values].map(([key, piece]) => [key, piece.text]),
      values,
    );
    assert.deepEqual(
      read.instants.map((piece) => piece.text),
      texts,
    );
  });

  test("no instants, no t", () => {
    assert.equal(writeFragment([["B", "0.5"]], []), "#B=0.5");
    assert.equal(writeFragment([["B", "+0.5"]], ["1"]), "#B=%2B0.5&t=1");
  });
});

describe("the projector's key", () => {
  test("kept beside a bar, alone without one, and no bar to open by itself", () => {
    const bar = writeFragment([["B", "0.5"]], ["1"]);
    assert.equal(withProjector(bar, true), "#B=0.5&t=1&proiettore=1");
    assert.equal(withProjector(bar, false), bar);
    assert.equal(withProjector("", true), "#proiettore=1");
    assert.equal(withProjector("", false), "");
    for (const [fragment, on] of [
      ["#B=0.5&t=1&proiettore=1", true],
      ["#proiettore=1", true],
      ["#proiettore=0", false],
      ["#B=0.5", false],
      ["", false],
    ]) {
      assert.equal(projectorIn(fragment), on, fragment);
    }
    assert.equal(readFragment("#proiettore=1").given, false);
    assert.equal(readFragment("#proiettore=1&B=0.5").given, true);
    assert.equal(readFragment(withProjector(bar, true)).values.get("B")?.text, "0.5");
  });
});
