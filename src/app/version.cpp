// The game's version text, shown by --version.
#include "app/version.h"
namespace pawpop {
const char* versionText() { return "pawpop 0.1.0"; }
}
