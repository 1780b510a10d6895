// The page on its screens and on paper: the laboratory's first screen on a
// laptop, the values beside the curve on a phone, the projector's scheme,
// one printed page from each view, and the picture's swept area and charges
// against its readouts.

import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { openLab, phone, setTimeSlider } from "./page_lab_support.mjs";
import { copperBar, openPage, outputDir, startPageServer, typeLines, waitForKeyWait } from "./page_support.mjs";

const laptop = { viewport: { width: 1366, height: 768 } };
const projectorScreen = { viewport: { width: 1920, height: 1080 } };
// The drawings a check looks at: the isolated bar's curve and picture, or the bar on rails' two
// curves and its picture.
const isolatedParts = { curves: "#lab-plot svg", picture: "[data-picture]" };
const railsParts = { curves: "#lab-rails [data-curve] svg", picture: "#lab-rails .rails-drawing" };

let served;

before(async () => {
  served = await startPageServer();
});

after(async () => {
  await served?.stop();
});

// Pages as Chromium's printing lays them out, each a /Type /Page object.
async function printedPages(page) {
  const pdf = (await page.pdf({ format: "A4", printBackground: true })).toString("latin1");
  return pdf.match(/\/Type\s*\/Page\b(?!s)/g)?.length ?? 0;
}

function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The boxes of the elements, and whether each lies wholly in the viewport.
function boxesOnScreen(page, selectors) {
  return page.evaluate((wanted) => {
    return wanted.map((selector) => {
      const element = document.querySelector(selector);
      const box = element?.getBoundingClientRect();
      const inside =
        box !== undefined &&
        box.width > 0 &&
        box.top >= 0 &&
        box.left >= 0 &&
        box.bottom <= innerHeight &&
        box.right <= innerWidth;
      return { selector, inside, box: box && [box.left, box.top, box.right, box.bottom].map(Math.round) };
    });
  }, selectors);
}

// The numbers shown that break across lines: a readout, or a number of the
// picture's sentences, broken at an exponent's sign.
function brokenNumbers(page) {
  return page.$$eval("[data-quantity], .lab-motion .number", (elements) =>
    elements.filter((element) => element.getClientRects().length > 1).map((element) => element.textContent),
  );
}

// The charge marks and the bar as drawn on screen.
function marksAndBar(page) {
  return page.evaluate(() => {
    const bar = document.querySelector("[data-picture] .bar").getBoundingClientRect();
    const marks = [...document.querySelectorAll("[data-picture] [data-charge]")].map((mark) => {
      const box = mark.getBoundingClientRect();
      return { sign: mark.dataset.charge, x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    return { bar: { top: bar.top, bottom: bar.bottom, height: bar.height }, marks };
  });
}

// The curve's texts that overlap another, each pair by their texts, and
// those that stand outside the picture.
function crowdedLabels(page, parts = isolatedParts) {
  return page.evaluate((curves) => {
    // Half a pixel of antialiasing is not an overlap.
    const apart = (a, b) =>
      a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
    const found = { overlapping: [], outside: [] };
    for (const drawing of document.querySelectorAll(curves)) {
      const picture = drawing.getBoundingClientRect();
      const labels = [...drawing.querySelectorAll("text")].map((text) => ({
        text: text.textContent,
        box: text.getBoundingClientRect(),
      }));
      found.overlapping.push(
        ...labels.flatMap((one, i) =>
          labels
            .slice(i + 1)
            .filter((other) => !apart(one.box, other.box))
            .map((other) => `${one.text} / ${other.text}`),
        ),
      );
      found.outside.push(
        ...labels
          .filter(
            ({ box }) =>
              box.left < picture.left ||
              box.right > picture.right ||
              box.top < picture.top ||
              box.bottom > picture.bottom,
          )
          .map(({ text }) => text),
      );
    }
    return found;
  }, parts.curves);
}

// The labels and the velocity's arrow of the bar's picture that a mark of the
// field stands on: each label's box as its font sets it, each mark's ink with
// a pixel around it.
function marksOnLabels(page, parts = isolatedParts) {
  return page.evaluate((selector) => {
    const picture = document.querySelector(selector);
    const drawn = picture.querySelectorAll("text:not(.field-mark):not(.charge), .velocity");
    const labels = [...drawn].map((element) => {
      const box = element.getBBox();
      const text = element.textContent || "the velocity's arrow";
      return { text, box: [box.x, box.y, box.x + box.width, box.y + box.height] };
    });
    const marks = [...picture.querySelectorAll(".field-mark")].map((mark) => {
      const [x, y] =
        mark.tagName === "circle"
          ? [Number(mark.getAttribute("cx")), Number(mark.getAttribute("cy"))]
          : [Number(mark.getAttribute("x")), Number(mark.getAttribute("y")) - 5];
      return [x - 4, y - 4, x + 4, y + 4];
    });
    const meet = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    return labels.filter((label) => marks.some((mark) => meet(mark, label.box))).map((label) => label.text);
  }, parts.picture);
}

describe("the page's screens and its print", () => {
  // Readings far apart, and readings at one point, before 0 and past the curve's end.
  const bars = [
    "B=0.5&v=10&L=4&rho=1.7e-8&r=0.01&t=3e-19",
    "B=-0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=0,1e-19,6.9e-19,1e-18,1,-1e-19",
    "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=0,0,1.5e-19,1.6e-19,7e-19,1",
    "B=0.5&v=-10&L=100&rho=1.7e-8&r=1",
  ];
  const screens = [
    { name: "a laptop, light", options: { ...laptop, colorScheme: "light" }, key: "" },
    { name: "a phone, dark", options: { ...phone, colorScheme: "dark" }, key: "" },
    { name: "a projector", options: projectorScreen, key: "&proiettore=1" },
  ];
  for (const screen of screens) {
    test(`on ${screen.name}, no text of the curve overlaps another or leaves the picture, no field mark stands on a label of the bar's`, async () => {
      for (const bar of bars) {
        const { page, problems, close } = await openLab(served, bar + screen.key, screen.options);
        await nextFrame(page);
        assert.deepEqual(await crowdedLabels(page), { overlapping: [], outside: [] }, bar);
        assert.deepEqual(await marksOnLabels(page), [], bar);
        assert.deepEqual(problems, []);
        await close();
      }
    });
  }

  test("a laptop's first screen holds the values, the curve and the picture; the picture agrees with its readouts; one printed page", async () => {
    const { page, problems, close } = await openLab(served, "B=-0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=3e-19,1", laptop);
    const placed = await boxesOnScreen(page, ["#controls", "#lab-plot svg", "[data-picture]", "[data-action=play]"]);
    assert.deepEqual(
      placed.filter((place) => !place.inside),
      [],
    );
    // No swept area at t = 0, the whole strip at the end.
    assert.equal(await page.getAttribute("[data-swept]", "width"), "0");
    await setTimeSlider(page, 1000);
    await nextFrame(page);
    assert.ok(Number(await page.getAttribute("[data-swept]", "width")) > 100);
    assert.deepEqual(await brokenNumbers(page), []);
    const { bar, marks } = await marksAndBar(page);
    assert.equal(marks.length, 24);
    for (const mark of marks) {
      assert.ok(
        mark.y > bar.top && mark.y < bar.bottom,
        `a mark at ${mark.y} within the bar, ${bar.top} to ${bar.bottom}`,
      );
    }
    const closest = Math.min(
      ...marks.flatMap((one, i) => marks.slice(i + 1).map((other) => Math.hypot(one.x - other.x, one.y - other.y))),
    );
    assert.ok(closest >= 9, `each mark apart from the others: ${closest} px`);
    // A reversed field: the electrons gather at the top, which turns negative.
    const middle = (sign) => marks.filter((mark) => mark.sign === sign).reduce((sum, mark) => sum + mark.y, 0) / 12;
    assert.ok(middle("-") < middle("+"));
    await setTimeSlider(page, 300);
    await nextFrame(page);
    await page.screenshot({ path: path.join(outputDir, "screen_laptop_reversed.png") });

    // The bar's drawn length follows L, written beside it.
    await page.fill("[name=L]", "0.02");
    await page.press("[name=L]", "Enter");
    await nextFrame(page);
    const shorter = await marksAndBar(page);
    assert.ok(shorter.bar.height < bar.height - 10, `${shorter.bar.height} shorter than ${bar.height}`);
    assert.ok((await page.textContent("[data-picture]")).includes("L = 0.02 m"));

    // The button prints as Ctrl-P does; a print dialogue would hold the test.
    await page.evaluate(() => {
      window.print = () => document.body.setAttribute("data-printed", "");
    });
    await page.click("[data-action=print]");
    assert.equal(await page.getAttribute("body", "data-printed"), "");
    assert.equal(await printedPages(page), 1);
    await page.emulateMedia({ media: "print" });
    const printed = await boxesOnScreen(page, ["[data-picture]", "#lab-plot svg", "#report", "#lab-readings"]);
    assert.ok(
      printed.every((place) => place.box[2] > place.box[0]),
      JSON.stringify(printed),
    );
    assert.match(await page.textContent("#print-link"), /#B=-0\.5&v=10&L=0\.02&rho=1\.7e-8&r=0\.01&t=3e-19,1$/);
    assert.ok(await page.isVisible("#print-link"));
    assert.deepEqual(problems, []);
    await close();
  });

  test("the dialogue view prints its transcript and its curve on one page", async () => {
    const { page, problems, close } = await openPage(served, undefined, laptop);
    await typeLines(page, [...copperBar, "s", "3e-19", "n"]);
    await waitForKeyWait(page);
    assert.equal(await printedPages(page), 1);
    await page.emulateMedia({ media: "print" });
    assert.ok(await page.isVisible("#console"));
    assert.ok(await page.isVisible("#plot svg"));
    assert.deepEqual(problems, []);
    await close();
  });

  test("on a phone the five values are on screen with the curve", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5&t=3e-19", phone);
    const fields = ["B", "v", "L", "rho", "r"].map((key) => `[name=${key}]`);
    const placed = await boxesOnScreen(page, [...fields, "#lab-plot svg"]);
    assert.deepEqual(
      placed.filter((place) => !place.inside),
      [],
    );
    // No number broken inside its exponent: each readout on one line, and
    // each number of the picture's sentences, at a time with exponents.
    await setTimeSlider(page, 1000);
    await nextFrame(page);
    assert.deepEqual(await brokenNumbers(page), []);
    await page.screenshot({ path: path.join(outputDir, "screen_phone.png") });
    assert.deepEqual(problems, []);
    await close();
  });

  test("the projector: large tick labels at 1920 × 1080, its key kept in the address", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5&t=3e-19", projectorScreen);
    assert.equal(await page.getAttribute("[data-action=projector]", "aria-pressed"), "false");
    await page.click("[data-action=projector]");
    assert.equal(await page.getAttribute("[data-action=projector]", "aria-pressed"), "true");
    await page.fill("[name=L]", "4");
    await page.press("[name=L]", "Enter");
    await page.waitForFunction(() => location.hash.includes("L=4") && location.hash.endsWith("&proiettore=1"));
    await nextFrame(page);
    const sizes = await page.$$eval("#lab-plot svg text", (labels) =>
      labels.map((label) => {
        const picture = label.ownerSVGElement;
        const scale = picture.getBoundingClientRect().width / picture.viewBox.baseVal.width;
        return parseFloat(getComputedStyle(label).fontSize) * scale;
      }),
    );
    assert.ok(sizes.length > 0 && Math.min(...sizes) >= 20, `tick labels of ${Math.min(...sizes)} px`);
    await page.screenshot({ path: path.join(outputDir, "screen_projector.png") });
    // Opened again from its address, the page is in the projector's scheme.
    await page.reload();
    await page.waitForFunction(() => document.documentElement.classList.contains("projector"));
    assert.deepEqual(problems, []);
    await close();
  });
});

// Every text of the curve and of the bar's picture, its size on screen: its
// font's size times the scale its picture is drawn at.
function drawnTextSizes(page, parts = isolatedParts) {
  return page.$$eval(`${parts.curves} text, ${parts.picture} text`, (labels) =>
    labels.map((label) => {
      const picture = label.ownerSVGElement;
      const scale = picture.getBoundingClientRect().width / picture.viewBox.baseVal.width;
      return { text: label.textContent, size: parseFloat(getComputedStyle(label).fontSize) * scale };
    }),
  );
}

// The curve's texts that a mark's dashed line runs through, and the readings'
// numbers that stand nearer another reading's point than their own.
function misplacedLabels(page, parts = isolatedParts) {
  return page.evaluate((curves) => {
    const crossed = [];
    for (const drawing of document.querySelectorAll(curves)) {
      // The isolated bar's marks are lines; the rails' τₘ, a path from its top down: "M x y V y2".
      const lines = [
        ...[...drawing.querySelectorAll("line.reference")].map((line) =>
          ["x1", "y1", "x2", "y2"].map((key) => Number(line.getAttribute(key))),
        ),
        ...[...drawing.querySelectorAll("path.tau-line")].map((path) => {
          const [x, y, down] = path
            .getAttribute("d")
            .match(/-?[\d.]+/g)
            .map(Number);
          return [x, y, x, down];
        }),
      ];
      const texts = [...drawing.querySelectorAll("text")].map((text) => ({
        text: text.textContent,
        box: text.getBBox(),
      }));
      crossed.push(
        ...texts
          .filter(({ box }) =>
            lines.some(([x1, y1, x2, y2]) =>
              x1 === x2
                ? box.x < x1 &&
                  x1 < box.x + box.width &&
                  Math.min(y1, y2) < box.y + box.height &&
                  box.y < Math.max(y1, y2)
                : box.y < y1 &&
                  y1 < box.y + box.height &&
                  Math.min(x1, x2) < box.x + box.width &&
                  box.x < Math.max(x1, x2),
            ),
          )
          .map(({ text }) => text),
      );
    }
    const picture = document.querySelector(curves);
    const points = [...picture.querySelectorAll("circle.reading")].map((point) => [
      Number(point.getAttribute("cx")),
      Number(point.getAttribute("cy")),
    ]);
    const numbers = [...picture.querySelectorAll("g[clip-path] > text")].map((text) => ({
      text: text.textContent,
      box: text.getBBox(),
    }));
    const strays = numbers
      .filter(({ text }) => /^\d+$/.test(text))
      .filter(({ text, box }) => {
        const [mx, my] = [box.x + box.width / 2, box.y + box.height / 2];
        const distance = ([px, py]) => Math.hypot(mx - px, my - py);
        const own = distance(points[Number(text) - 1]);
        return points.some((point) => distance(point) < own - 0.5);
      })
      .map(({ text }) => text);
    return { crossed, strays };
  }, parts.curves);
}

// The rails' τₘ labels that the curve runs through: a point of the curve inside a label's box.
function tauLabelsOnCurve(page) {
  return page.$$eval("#lab-rails [data-curve] svg", (drawings) =>
    drawings.flatMap((drawing) => {
      const points = [...drawing.querySelector("polyline").points];
      return [...drawing.querySelectorAll(".tau-label")]
        .filter((label) => {
          const box = label.getBBox();
          return points.some(({ x, y }) => box.x < x && x < box.x + box.width && box.y < y && y < box.y + box.height);
        })
        .map((label) => label.textContent);
    }),
  );
}

describe("the projector at a classroom's screens", () => {
  const projectors = [
    { width: 1024, height: 768 },
    { width: 1280, height: 720 },
    { width: 1920, height: 1080 },
  ];
  // Readings close together on the rise, one near femmax; a reversed bar; a short bar and a long one.
  const bars = [
    "B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=1e-19,1.6e-19,7e-19",
    "B=-0.5&v=10&L=2&rho=1.7e-8&r=0.01&t=0,1e-19,2e-19,6.9e-19",
    "B=0.5&v=10&L=0.1&rho=1.7e-8&r=0.01&t=3e-19",
    "B=0.5&v=-10&L=10&rho=2.8e-8&r=0.001&t=5e-20,6e-20",
  ];
  // On rails: let go; pulled backwards, its values the longest column; pulled forwards, its curves
  // rising, a short bar; let go backwards, a long bar; pushed, with no mark of τₘ.
  const railsBars = [
    "circuito=lasciata&B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&Rext=1",
    "circuito=tirata&B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&Rext=1&F0=-2",
    "circuito=tirata&B=-0.5&v=10&L=0.1&rho=1.7e-8&r=0.01&Rext=0.001&F0=0.3",
    "circuito=lasciata&B=0.5&v=-10&L=10&rho=2.8e-8&r=0.001&Rext=100",
    "circuito=spinta&B=0.5&v=10&L=2&rho=1.7e-8&r=0.01&Rext=1",
  ];
  // The bar on rails opened, its curves drawn.
  async function openRails(bar, options) {
    const opened = await openLab(served, bar, options);
    // Pushed, the curves are flat lines, which have no height to be seen by.
    await opened.page.waitForSelector("#lab-rails [data-curve=current] svg polyline", { state: "attached" });
    await nextFrame(opened.page);
    return opened;
  }
  for (const viewport of projectors) {
    test(`at ${viewport.width} × ${viewport.height}, on rails: every text at least 20 px, none crossed by a dashed line, the values, the picture and both curves on the first screen`, async () => {
      for (const bar of railsBars) {
        const { page, problems, close } = await openRails(`${bar}&proiettore=1`, { viewport });
        const small = (await drawnTextSizes(page, railsParts)).filter(({ size }) => size < 20);
        assert.deepEqual(small, [], bar);
        assert.deepEqual(await misplacedLabels(page, railsParts), { crossed: [], strays: [] }, bar);
        assert.deepEqual(await crowdedLabels(page, railsParts), { overlapping: [], outside: [] }, bar);
        assert.deepEqual(await tauLabelsOnCurve(page), [], bar);
        assert.deepEqual(await marksOnLabels(page, railsParts), [], bar);
        const placed = await boxesOnScreen(page, [
          "#controls",
          "#rails-controls",
          "#lab-rails .rails-picture svg",
          "#lab-rails [data-curve=speed] svg",
          "#lab-rails [data-curve=current] svg",
        ]);
        assert.deepEqual(
          placed.filter((place) => !place.inside),
          [],
          bar,
        );
        // Each slider as long as the others': none across the page.
        const sliders = await page.$$eval("#view-lab .control-row input[type=range]", (all) =>
          all.filter((slider) => slider.offsetParent !== null).map((slider) => slider.getBoundingClientRect().width),
        );
        assert.ok(Math.max(...sliders) < viewport.width / 3, `${bar}: sliders of ${sliders.map(Math.round)} px`);
        if (bar === railsBars[1]) {
          await page.screenshot({ path: path.join(outputDir, `screen_projector_rails_${viewport.width}.png`) });
        }
        assert.deepEqual(problems, []);
        await close();
      }
    });

    test(`at ${viewport.width} × ${viewport.height}: every text at least 20 px, none crossed by a dashed line, each reading's number by its point, the values, the curve and the picture on the first screen`, async () => {
      for (const bar of bars) {
        const { page, problems, close } = await openLab(served, `${bar}&proiettore=1`, { viewport });
        await nextFrame(page);
        const small = (await drawnTextSizes(page)).filter(({ size }) => size < 20);
        assert.deepEqual(small, [], bar);
        assert.deepEqual(await misplacedLabels(page), { crossed: [], strays: [] }, bar);
        const placed = await boxesOnScreen(page, ["#controls", "#lab-plot svg", "[data-picture]"]);
        assert.deepEqual(
          placed.filter((place) => !place.inside),
          [],
          bar,
        );
        assert.deepEqual(await crowdedLabels(page), { overlapping: [], outside: [] }, bar);
        assert.deepEqual(await marksOnLabels(page), [], bar);
        if (bar === bars[0]) {
          await page.screenshot({ path: path.join(outputDir, `screen_projector_${viewport.width}.png`) });
        }
        assert.deepEqual(problems, []);
        await close();
      }
    });
  }

  test("on a laptop and a phone too, no dashed line through a mark's label and each reading's number by its point", async () => {
    for (const options of [laptop, phone]) {
      for (const bar of bars) {
        const { page, close } = await openLab(served, bar, options);
        await nextFrame(page);
        assert.deepEqual(await misplacedLabels(page), { crossed: [], strays: [] }, bar);
        await close();
      }
      for (const bar of railsBars) {
        const { page, close } = await openRails(bar, options);
        assert.deepEqual(await misplacedLabels(page, railsParts), { crossed: [], strays: [] }, bar);
        assert.deepEqual(await crowdedLabels(page, railsParts), { overlapping: [], outside: [] }, bar);
        assert.deepEqual(await tauLabelsOnCurve(page), [], bar);
        await close();
      }
    }
    // On fixed axes a smaller femmax's line runs where the time lines' labels
    // stood, and a larger one's past the top: neither runs through a label.
    const { page, close } = await openLab(served, `${bars[0]}&proiettore=1`, {
      viewport: { width: 1280, height: 720 },
    });
    await page.check("[name=fixedAxes]");
    for (const speed of ["2", "0.5", "12"]) {
      await page.fill("[name=v]", speed);
      await page.press("[name=v]", "Enter");
      await nextFrame(page);
      assert.deepEqual(await misplacedLabels(page), { crossed: [], strays: [] }, `v = ${speed} on fixed axes`);
    }
    await close();
  });

  test("the bar drawn 0.1, 1 and 10 m long is told apart at a glance, and the picture says its scale", async () => {
    const { page, problems, close } = await openLab(served, "B=0.5&v=10&L=0.1&rho=1.7e-8&r=0.01", laptop);
    const heights = [];
    for (const length of ["0.1", "1", "10"]) {
      await page.fill("[name=L]", length);
      await page.press("[name=L]", "Enter");
      await page.waitForFunction(
        (written) => document.querySelector("[data-picture]").textContent.includes(`L = ${written} m`),
        length,
      );
      await nextFrame(page);
      heights.push((await marksAndBar(page)).bar.height);
    }
    assert.ok(heights[1] - heights[0] > 25 && heights[2] - heights[1] > 25, `bars of ${heights.join(", ")} px`);
    assert.match(await page.textContent("#motion-scales"), /scala logaritmica/);
    assert.deepEqual(problems, []);
    await close();
  });
});
