// Who the app is, for the platform's backends and services: the window's title, the name of the
// folder under the user's data home that holds the player's files, and the window's size when the
// command line names none (portrait 9:16).
#pragma once

namespace app {

inline constexpr const char* kWindowTitle = "Glam Stream";
inline constexpr const char* kDataFolderName = "GlamStream";
inline constexpr int kDefaultWidth = 540;
inline constexpr int kDefaultHeight = 960;

}  // namespace app
