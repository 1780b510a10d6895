// The guide: a dialogue over the page, built from its texts when first
// opened, so that the first paint carries none of it.

import { byId } from "./dom.js";
import { guideRoles, guideTexts } from "./texts.js";

/** @typedef {import("./texts.js").GuideSection} GuideSection */

/** @param {GuideSection} section */
function sectionOf(section) {
  const part = document.createElement("section");
  const title = document.createElement("h3");
  title.textContent = section.title;
  part.append(title);
  for (const each of section.paragraphs) {
    const paragraph = document.createElement("p");
    if (typeof each === "string") {
      paragraph.textContent = each;
    } else {
      paragraph.textContent = each.text;
      paragraph.dataset.note = each.note;
    }
    part.append(paragraph);
  }
  if (section.questions !== undefined) {
    const list = document.createElement("ol");
    list.append(
      ...section.questions.map((question) => {
        const item = document.createElement("li");
        item.textContent = question;
        return item;
      }),
    );
    part.append(list);
  }
  return part;
}

export function guideView() {
  const dialog = /** @type {HTMLDialogElement} */ (byId("guide"));
  const body = byId("guide-text");
  const opener = /** @type {HTMLButtonElement} */ (document.querySelector("[data-action=guide]"));
  opener.addEventListener("click", () => {
    if (body.childElementCount === 0) {
      body.append(...[...guideTexts, ...guideRoles].map(sectionOf));
    }
    dialog.showModal();
  });
}
