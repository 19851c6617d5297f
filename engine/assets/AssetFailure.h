#pragma once

#include <string>

namespace engine {

// An asset file that cannot be used (missing, unreadable, corrupt): reported
// through the running engine, which logs each path once; without an engine
// the line goes to standard error.
void reportAssetFailure(const std::string& path, const std::string& reason);

// A problem inside an asset that is still used (an atlas frame skipped): a
// line on standard error, unless the running engine keeps it quiet. It is
// not a trace event, so traces show only what the game itself logs.
void warnAboutAsset(const std::string& path, const std::string& problem);

}  // namespace engine
