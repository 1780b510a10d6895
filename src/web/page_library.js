// The functions the page's program imports: each hands its arguments to the
// handlers that page.js gives the run (Module.page). Those marked async are
// awaited through Asyncify, so that the program's reads wait for the user.
mergeInto(LibraryManager.library, {
  quendravo_await_typed_bytes__sig: "iii",
  quendravo_await_typed_bytes: function (buffer, capacity) {
    return Asyncify.handleAsync(async () => {
      const bytes = await Module.page.typedBytes(capacity);
      HEAPU8.set(bytes, buffer);
      return bytes.length;
    });
  },

  quendravo_await_key__sig: "vi",
  quendravo_await_key: function (hint) {
    const text = UTF8ToString(hint);
    return Asyncify.handleAsync(() => Module.page.keyPressed(text));
  },

  quendravo_show_written: function (stream, bytes, count) {
    Module.page.written(stream, HEAPU8.slice(bytes, bytes + count));
  },

  quendravo_show_bar_inputs: function (written) {
    Module.page.barInputs(UTF8ToString(written).split("\n").slice(0, -1));
  },

  quendravo_show_axis: function (axis, ticks, count, scale, prefix, labels) {
    Module.page.axis(axis, {
      ticks: HEAPF32.slice(ticks >> 2, (ticks >> 2) + count),
      scale,
      prefix: UTF8ToString(prefix),
      labels: UTF8ToString(labels).split("\n").slice(0, -1),
    });
  },

  quendravo_show_curve: function (times, volts, count, femmax, timeToDdpMax, timeConstant, charging) {
    Module.page.curve({
      times: HEAPF32.slice(times >> 2, (times >> 2) + count),
      volts: HEAPF32.slice(volts >> 2, (volts >> 2) + count),
      femmax,
      timeToDdpMax,
      timeConstant,
      charging,
    });
  },

  quendravo_show_no_curve: function (charging) {
    Module.page.noCurve(charging);
  },

  quendravo_show_reading: function (instant, volts, clamped, labels) {
    Module.page.reading(instant, volts, clamped !== 0, UTF8ToString(labels).split("\n"));
  },

  quendravo_show_run_ended: function (status) {
    Module.page.ended(status);
  },

  quendravo_lab_take_text: function (buffer, count) {
    HEAPU8.set(Module.page.text.subarray(0, count), buffer);
  },

  quendravo_lab_show_read: function (accepted, value, text) {
    Module.page.read(accepted !== 0, value, UTF8ToString(text));
  },

  quendravo_lab_show_report: function (values, count, written) {
    Module.page.report(HEAPF32.slice(values >> 2, (values >> 2) + count), UTF8ToString(written).split("\n"));
  },

  quendravo_lab_show_moment: function (values, count, written) {
    Module.page.moment(HEAPF32.slice(values >> 2, (values >> 2) + count), UTF8ToString(written).split("\n"));
  },

  quendravo_lab_instant: function (index) {
    return Module.page.instants[index];
  },
});
