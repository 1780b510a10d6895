// A slider dragged as a person drags it, for the page's benchmark: one move
// in each animation frame, as Chromium hands a drag's pointer moves to the
// page just before the frame's callbacks, 200 of them over the slider's
// stops and back; then the drag rests, the pointer still down. What a person
// sees is told by two figures: the frames missed during the drag (an
// interval between animation frames over one and a half of the page's own
// frame), and the time from the last move to the whole page settled, its last
// change written and laid out.

// Settled once nothing has changed for this long: longer than any catch-up
// the page puts off to an idle moment.
const quietMillis = 1000;

/**
 * Drags the slider of `input` on `page`, opened on the laboratory.
 * @returns {Promise<{ frameMillis: number, missedShare: number, medianIntervalMillis: number, settledMillis: number }>}
 */
export function dragSlider(page, input, moves) {
  return page.evaluate(
    async ([key, count, quiet]) => {
      const slider = document.querySelector(`#field-${key} + input[type=range]`);
      const last = Number(slider.max);
      const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      // The page's own frame, before the drag: 30 intervals' median.
      const idle = [];
      let before = await nextFrame();
      for (let i = 0; i < 30; ++i) {
        const now = await nextFrame();
        idle.push(now - before);
        before = now;
      }
      const frame = idle.sort((a, b) => a - b)[15];

      // Each change to the page after the last move, its time taken once the
      // next frame has laid it out.
      let lastMove = 0;
      let settledAt = null;
      let layoutAsked = false;
      let changedAt = performance.now();
      // Watching from the last move only: mutation records on every move would weigh on the drag.
      // Words only a screen reader is read, announced once a drag has rested a
      // while by their own rule, are not what a person sees settle.
      const seen = (record) => {
        const node = record.target instanceof Element ? record.target : record.target.parentElement;
        return node?.closest(".visually-hidden") === null;
      };
      const observer = new MutationObserver((records) => {
        if (!records.some(seen)) {
          return;
        }
        changedAt = performance.now();
        if (!layoutAsked) {
          layoutAsked = true;
          requestAnimationFrame(() => {
            layoutAsked = false;
            void document.documentElement.getBoundingClientRect();
            settledAt = performance.now();
          });
        }
      });

      const stamps = await new Promise((resolve) => {
        const taken = [];
        const tick = (now) => {
          taken.push(now);
          if (taken.length > count) {
            // The last move's frame, the picture's redraw in it, laid out.
            void document.documentElement.getBoundingClientRect();
            settledAt = Math.max(settledAt ?? 0, performance.now());
            resolve(taken);
            return;
          }
          const i = taken.length - 1;
          const position = (i + 1) % (2 * last);
          slider.value = String(position <= last ? position : 2 * last - position);
          if (taken.length === count) {
            observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
            lastMove = performance.now();
          }
          slider.dispatchEvent(new Event("input", { bubbles: true }));
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      });
      while (performance.now() - changedAt < quiet) {
        await new Promise((resolve) => setTimeout(resolve, quiet / 4));
      }
      observer.disconnect();
      const intervals = stamps.slice(1).map((stamp, i) => stamp - stamps[i]);
      const missed = intervals.filter((interval) => interval > 1.5 * frame).length;
      const medianInterval = [...intervals].sort((a, b) => a - b)[Math.floor(intervals.length / 2)];
      return {
        frameMillis: frame,
        missedShare: missed / intervals.length,
        medianIntervalMillis: medianInterval,
        settledMillis: settledAt - lastMove,
      };
    },
    [input, moves, quietMillis],
  );
}
