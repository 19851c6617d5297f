/*
 * Answers the game's host calls inside a web page: a static method call ends in the log, while an
 * address must pass isOpenableAddress before openInNewTab hands it to the page's JavaScript.
 */
#include "engine/platform/web/WebHostBridge.h"

#include <emscripten/emscripten.h>

#include "engine/base/Log.h"
#include "engine/platform/PageAddress.h"
#include "engine/platform/desktop/PlatformHost.h"

namespace engine {
namespace {

// A blocked pop-up is the browser's choice: nothing to report back.
EM_JS(void, openInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

}  // namespace

void WebHostBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                         const std::string& argument) {
    logMessage("host %s.%s(\"%s\"): no advertisements in the browser", classPath.c_str(),
               method.c_str(), argument.c_str());
}

void WebHostBridge::openURL(const std::string& url) {
    if (!isOpenableAddress(url)) {
        logMessage("openURL refused \"%s\": only http and https addresses without spaces open",
                   url.c_str());
        return;
    }
    // UTF8ToString makes a JavaScript string of its own during the call, so the pointer need only
    // last until it returns.
    openInNewTab(url.c_str());
}

std::unique_ptr<HostBridge> makePlatformHostBridge() {
    return std::make_unique<WebHostBridge>();
}

}  // namespace engine
