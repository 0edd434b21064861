// The data folder in the browser: /data is IndexedDB-backed (IDBFS). The page reads it back from
// the browser's storage before the game starts (browser_data_folder.js); from then on every save
// the savers report (the player record, the stored settings) is written through to the storage,
// so progress survives a reload. A load or write-through that fails is an error in the log.
#pragma once

namespace gs {

constexpr const char* kBrowserDataFolder = "/data";

// Logs a failed load of the data folder, if there was one, and starts writing every save through
// to the browser's storage.
void KeepDataFolderInBrowserStorage();

}  // namespace gs
