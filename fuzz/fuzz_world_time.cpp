// World-time answers: any body with any status reaches the answer handler the HTTP client calls.
#include "bridge/curl_tool_manager.h"
#include "bridge/world_time.h"
#include "config/game_config.h"
#include "engine/http_client.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameConfig* config = [] {
        auto* c = new GameConfig();
        GameConfig::setInst(c);
        return c;
    }();
    (void)config;
    engine::HttpResponse r;
    // The first byte picks the status, so error pages are tried as well as answers.
    r.statusCode = size > 0 && data[0] < 16 ? 200 + data[0] * 20 : 200;
    r.succeeded = r.statusCode < 300;
    if (size > 0) r.body.assign(reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + size);
    curlToolManager::getInst()->onTimeRequestCompleted(&r);
    int64_t seconds = 0;
    world_time::parseAnswer(std::string(r.body.begin(), r.body.end()), &seconds);
    fuzz::endRun();
    return 0;
}
