#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

void Ref::release() {
    if (--references_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    if (Engine* engine = Engine::current()) {
        engine->autoreleasePool().add(this);
    } else {
        logMessage("autorelease without a running engine: object kept alive");
    }
    return this;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others:
    // take the batch first and repeat until the pool stays empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
