#pragma once

#include <string>

#include "engine/platform/HostBridge.h"

namespace engine {

// The host in a web page. There are no advertisements here: such requests
// are only logged. Pages open in a new tab of the browser, http and https
// addresses only, without handing the new tab a way back to the game.
class WebHostBridge final : public HostBridge {
public:
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override;
    void openURL(const std::string& url) override;
};

}  // namespace engine
