// The functions the page's program imports: each hands its arguments to the
// handlers the page gives the run (Module.page), records as their JSON text.
// Those marked async are awaited through Asyncify, so that the program's
// reads wait for the user.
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
    Module.page.written(UTF8ToString(stream), HEAPU8.slice(bytes, bytes + count));
  },

  quendravo_show_bar: function (record) {
    Module.page.bar(UTF8ToString(record));
  },

  quendravo_show_reading: function (record) {
    Module.page.reading(UTF8ToString(record));
  },

  quendravo_show_run_ended: function (status) {
    Module.page.ended(status);
  },
});
