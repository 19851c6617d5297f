#include "engine/platform/FrontEnds.h"

namespace engine {

headless::RendererFactory headlessRendererFactory() { return {}; }

}  // namespace engine
