#include "bridge/qd_game_plugin_service.h"

namespace {
qdGamePluginService* g_plugin = nullptr;
}

qdGamePluginService* qdGamePluginService::getInst() { return g_plugin; }
void qdGamePluginService::setInst(qdGamePluginService* p) { g_plugin = p; }
void qdGamePluginService::init(int) {}
int qdGamePluginService::onGameEvent(int, int, int) { return -1; }
