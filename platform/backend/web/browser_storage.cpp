// Writing the data folder through to the browser's storage after each save.
#include "platform/backend/web/browser_storage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/core/log.h"
#include "platform/services/save_report.h"

namespace {
char gStorageMessage[512];
}

// Copies the page's load error (empty when the load worked) into BUFFER.
EM_JS(void, gs_storage_load_error, (char* buffer, int size),
      { stringToUTF8(Module["gsStorageLoadError"] || "", buffer, size); });

// Writes /data through to IndexedDB. A write asked for while one is under way runs after it, so
// the last save always reaches the storage. A failure is put into BUFFER and reported back.
EM_JS(void, gs_storage_write_through, (char* buffer, int size), {
  var state = Module["gsStorageSync"] || (Module["gsStorageSync"] = {busy : false, again : false});
  if (state.busy) {
    state.again = true;
    return;
  }
  state.busy = true;
  var run = function() {
    FS.syncfs(
        false, function(err) {
          if (err) {
            var message = String((err && err.message) || err);
            console.error(
                "glamstream: the data folder could not be written to the browser storage: " +
                message);
            stringToUTF8(message, buffer, size);
            _gs_storage_write_failed();
          }
          if (state.again) {
            state.again = false;
            run();
          } else {
            state.busy = false;
          }
        });
  };
  run();
});

extern "C" EMSCRIPTEN_KEEPALIVE void gs_storage_write_failed() {
  gs::Log::Error(std::string("the data folder '") + gs::kBrowserDataFolder +
                 "' could not be written to the browser storage: " + gStorageMessage);
}

namespace gs {

void KeepDataFolderInBrowserStorage() {
  gs_storage_load_error(gStorageMessage, sizeof gStorageMessage);
  if (gStorageMessage[0])
    Log::Error(std::string("the data folder '") + kBrowserDataFolder +
               "' could not be read from the browser storage (the game starts afresh): " +
               gStorageMessage);
  SaveReport::Outcomes().Subscribe([](const SaveOutcome& outcome) {
    if (outcome.saved) gs_storage_write_through(gStorageMessage, sizeof gStorageMessage);
  });
}

}  // namespace gs
