/*
 * Holds one process-wide platform pointer, null until set and not owned.
 */
#include "platform/canvas.h"

namespace engine {
namespace {
Platform* g_platform = nullptr;
}
Platform* currentPlatform() { return g_platform; }
void setCurrentPlatform(Platform* p) { g_platform = p; }
} // namespace engine
