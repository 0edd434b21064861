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

}  // namespace app
