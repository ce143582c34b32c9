// The class report module's imports (app/page_report/report_imports.h), the
// one place where it calls the hooks its starter gave it (web/report_module.js):
// Module.recording and Module.replayed in a worker, Module.classPicture and
// Module.classReport in the page. Each comes with its wasm signature (__sig:
// v void, i int or pointer). What goes out is copied out of the module's
// memory, which the next call may move.
mergeInto(LibraryManager.library, {
  reportReadRecording__sig: 'iii',
  reportReadRecording: function(into, size) {
    const bytes = Module.recording.read(size);
    if (bytes === null) return -1;
    HEAPU8.set(bytes, into);
    return bytes.length;
  },
  reportRewindRecording__sig: 'v',
  reportRewindRecording: function() { Module.recording.rewind(); },
  reportRecordingErrorSize__sig: 'i',
  reportRecordingErrorSize: function() { return lengthBytesUTF8(Module.recording.error) + 1; },
  reportRecordingError__sig: 'vii',
  reportRecordingError: function(into, size) { stringToUTF8(Module.recording.error, into, size); },

  reportReplayed__sig: 'viiiiiii',
  reportReplayed: function(row, rowSize, thumbnail, width, height, probes, probesSize) {
    Module.replayed({
      row: HEAPU8.slice(row, row + rowSize),
      thumbnail: width ? {rgb: HEAPU8.slice(thumbnail, thumbnail + width * height * 3), width, height} : null,
      probes: probesSize ? HEAPU8.slice(probes, probes + probesSize) : null,
    });
  },

  reportClassPicture__sig: 'viii',
  reportClassPicture: function(rgb, width, height) {
    Module.classPicture({rgb: HEAPU8.slice(rgb, rgb + width * height * 3), width, height});
  },
  reportClassFiles__sig: 'viiii',
  reportClassFiles: function(html, htmlSize, csv, csvSize) {
    Module.classReport({html: HEAPU8.slice(html, html + htmlSize), csv: HEAPU8.slice(csv, csv + csvSize)});
  },
});
