#include <ostream>

#include "engine/platform/FrontEnds.h"

namespace engine {

int runDesktop(const std::vector<std::string>& /*arguments*/, const GameHooks& /*game*/,
               std::ostream& errors) {
    errors << "the desktop window is not built yet; run quenna --headless\n";
    return 2;
}

}  // namespace engine
