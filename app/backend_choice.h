// The backend a run uses, from its command line: each build links the one choice file it has
// (a desktop build: window, headless, offscreen pictures; a build without SDL and GL: headless).
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/backend/backend.h"

namespace app {

// Null with a one-line ERROR when this build cannot run what OPTIONS ask for.
std::unique_ptr<gs::Backend> ChooseBackend(const gs::CommandLine& options, std::string* error);

// Opens the build's sound card for a run that plays to a person (not headless); a build without
// one stays silent.
void StartSound(const gs::CommandLine& options);

// Points the data folder where this build keeps it before anything reads it (the browser: a
// folder kept in the page's own storage).
void PrepareDataFolder(const gs::CommandLine& options);

// True while the page goes on running the game's frames after main has returned.
bool FramesRunAfterMain();

}  // namespace app
