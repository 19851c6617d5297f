#pragma once

#include <string>

namespace engine::headless {

struct RunnerOptions;

// Checks the files and folders the options name before the game starts, so
// a mistyped path is one clear line and exit 2 rather than a run that
// silently reads or writes elsewhere: the script is a readable file, the
// trace can be written, the data folder is (or can be made) a folder, the
// asset folder exists. Returns the line to print, empty when all is well.
std::string checkRunnerFiles(const RunnerOptions& options);

}  // namespace engine::headless
