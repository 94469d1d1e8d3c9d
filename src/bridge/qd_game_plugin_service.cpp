/*
 * Holds one service pointer set from outside and, inside the service, one play-service control
 * that init replaces and the destructor deletes.
 */
#include "bridge/qd_game_plugin_service.h"

#include "bridge/qd_game_google_play_control.h"

namespace {
qdGamePluginService* g_plugin = nullptr;
}

qdGamePluginService* qdGamePluginService::getInst() { return g_plugin; }
void qdGamePluginService::setInst(qdGamePluginService* p) { g_plugin = p; }

qdGamePluginService::~qdGamePluginService() {
    delete control;
    if (g_plugin == this) g_plugin = nullptr;
}

void qdGamePluginService::init(int) {
    // Deleting first lets init run again without leaking the earlier control; on the first run the
    // pointer is null and nothing happens.
    delete control;
    control = new qdGameGooglePlayControl();
    control->init();
}

int qdGamePluginService::onGameEvent(int type, int index, int value) {
    return control ? control->onGameEvent(type, index, value) : -1;
}
