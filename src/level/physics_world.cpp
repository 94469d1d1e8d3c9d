/*
 * Defines the shared world pointer, which starts out null.
 */
#include "level/physics_world.h"

b2World* gWorld = nullptr;
