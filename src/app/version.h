#pragma once
namespace pawpop {
// "pawpop X.Y.Z", printed by --version.
const char* versionText();
}
