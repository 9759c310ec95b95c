/*
 * Keeps one process-wide display factory, empty until other code assigns it.
 */
#include "engine/app/Display.h"

namespace engine {

std::function<std::unique_ptr<Display>()>& DisplayFactory() {
    static std::function<std::unique_ptr<Display>()> factory;
    return factory;
}

} // namespace engine
