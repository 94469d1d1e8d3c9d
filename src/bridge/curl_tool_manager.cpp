#include "bridge/curl_tool_manager.h"

#include "bridge/world_time.h"
#include "engine/file_utils.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "meta/bw_public_layer.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>


namespace {
curlToolManager* g_manager = nullptr;

}  // namespace

std::string curlToolManager::pictureFileName(const char* id) {
    // Picture names come from the host (a player's id). Letters, digits and '-' stay; every other
    // byte, '_' included, becomes '_' and two hex digits. No name can reach outside the writable
    // folder, and two different ids never share a file (one player's picture never shows for another).
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char* p = id ? id : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '_';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // The empty id gets a name no encoding gives ('_' alone); a very long one, its length and
    // 64-bit hash instead of a name the file system refuses.
    if (out.empty()) return "_";
    if (out.size() > 180) {
        uint64_t h = 14695981039346656037ull;
        for (const char* p = id; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
        char buf[64];
        std::snprintf(buf, sizeof buf, "_long%zu_%016llx", std::strlen(id), static_cast<unsigned long long>(h));
        return out.substr(0, 120) + buf;
    }
    return out;
}

std::string curlToolManager::logSnippet(const std::string& body) {
    // A body in the log is cut to a short prefix with its control bytes written out, so that a
    // huge or binary answer stays one short, readable line.
    constexpr size_t kShown = 64;
    std::string out;
    for (size_t i = 0; i < body.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(body[i]);
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (body.size() > kShown) out += "... (" + std::to_string(body.size()) + " bytes)";
    return out;
}

namespace {
} // namespace

curlToolManager* curlToolManager::getInst() {
    if (!g_manager) g_manager = new curlToolManager();
    return g_manager;
}

void curlToolManager::destroyInst() {
    if (!g_manager) return;
    curlToolManager* m = g_manager;
    g_manager = nullptr;
    // Pending requests hold the manager; dropping them first lets it go now.
    engine::HttpClient::getInstance()->shutdown();
    m->release();
}

curlToolManager::curlToolManager() { curl_global_init(CURL_GLOBAL_DEFAULT); }

curlToolManager::~curlToolManager() {
    clearAllRequst();
    // Downloads the client dropped at shut-down never complete: their records end here.
    for (easyRequest* r : downloading) delete r;
    downloading.clear();
    curl_global_cleanup();
    if (g_manager == this) g_manager = nullptr;
}

std::string curlToolManager::worldTimeUrl() const {
    const std::string host = world_time::configuredHost();
    return host.empty() ? std::string() : "http://" + host + "/sysdate.php";
}

int curlToolManager::requestWorldTime() {
    std::string url = worldTimeUrl();
    if (url.empty()) {
        // No world-time host: the desktop's own clock, guarded against being set back.
        world_time::takeDeviceClock();
        return 1;
    }
    engine::HttpRequest req;
    req.url = url;
    req.tag = "GET TIME";
    // The client holds the manager until the completion has run (or the request is dropped).
    engine::RefPtr<curlToolManager> self(this);
    req.callback = [self](const engine::HttpResponse& r) { self->onTimeRequestCompleted(&r); };
    engine::HttpClient::getInstance()->send(std::move(req));
    engine::log("request world time %s ", url.c_str());
    return 1;
}

void curlToolManager::onTimeRequestCompleted(const engine::HttpResponse* response) {
    if (!response) return;
    std::string body(response->body.begin(), response->body.end());
    // Only a 200 answer is a time: an error page of the right length is not.
    if (response->statusCode != 200) {
        engine::log("request world time answered with status %d, no time taken", static_cast<int>(response->statusCode));
        return;
    }
    if (body.size() != 19) {
        engine::log("request world time response data != 19  data =%s", logSnippet(body).c_str());
        return;
    }
    engine::log("request world time = %s", logSnippet(body).c_str());
    int64_t seconds = 0;
    if (!world_time::parseAnswer(body, &seconds)) seconds = 0;
    engine::log("request world time ot second = %lld", static_cast<long long>(seconds));
    world_time::accept(seconds);
}

int curlToolManager::downLoadIconByHttpClient(const char* url, const char* fileName, int tag, bwPublicLayer* owner) {
    if (!url || !*url) return 0;
    auto* r = new easyRequest;
    r->url = url;
    r->saveDir = engine::FileUtils::getInstance()->getWritablePath();
    r->fileName = pictureFileName(fileName) + ".jpg";
    r->owner = owner;
    r->tag = tag;
    if (engine::FileUtils::getInstance()->isFileExist(r->saveDir + r->fileName)) {
        r->finished = 1;
        return addOneFinishQue(r);
    }
    engine::log("startdownload picture::%s", r->url.c_str());
    engine::log("will save picture name::%s", r->fileName.c_str());
    engine::HttpRequest req;
    req.url = r->url;
    req.tag = "GET PIC";
    req.userData = r;
    downloading.push_back(r);
    engine::RefPtr<curlToolManager> self(this);
    req.callback = [self](const engine::HttpResponse& resp) { self->onHttpRequestCompleted(&resp); };
    engine::HttpClient::getInstance()->send(std::move(req));
    return 1;
}

void curlToolManager::onHttpRequestCompleted(const engine::HttpResponse* response) {
    if (!response) return;
    auto* r = static_cast<easyRequest*>(response->userData);
    if (!r) return;
    downloading.remove(r);
    r->finished = 1;
    if (!response->tag.empty()) engine::log("%s completed", response->tag.c_str());
    engine::log("response code: %d", static_cast<int>(response->statusCode));
    // An empty answer is no picture: writing it would keep a blank file that is never fetched again.
    if (response->succeeded && !response->body.empty()) {
        std::string path = r->saveDir + r->fileName;
        engine::log("path: %s", path.c_str());
        engine::FileUtils::getInstance()->writeFileAtomically(
            path, std::string(response->body.begin(), response->body.end()));
        if (enableCallBack < 1) delete r;
        else addOneFinishQue(r);
        return;
    }
    engine::log("response failed");
    engine::log("error buffer: %s", response->error.c_str());
    delete r;
}

int curlToolManager::addOneFinishQue(easyRequest* r) {
    finishQueue.push_back(r);
    return 1;
}

void curlToolManager::update(float) {
    // Finished entries leave the queue in order; an entry still downloading stays and the ones behind
    // it are still delivered. Delivery goes only to a board that still lives (a dialog that closed
    // while its picture was on the way is never reached).
    for (auto it = finishQueue.begin(); it != finishQueue.end();) {
        easyRequest* r = *it;
        if (r->finished < 1) {
            ++it;
            continue;
        }
        engine::log("startdownload picture6\n");
        if (enableCallBack > 0 && bwPublicLayer::isAlive(r->owner)) r->owner->refreshPlayerIcon(r->tag, r->fileName.c_str());
        engine::log("startdownload picture7\n");
        it = finishQueue.erase(it);
        delete r;
    }
}

void curlToolManager::setEnableCallBack(int on) {
    enableCallBack = on;
    if (on > 0) return;
    // Delivery off: finished entries are dropped so none reaches a later opening of the board.
    for (auto it = finishQueue.begin(); it != finishQueue.end();) {
        if ((*it)->finished >= 1) {
            delete *it;
            it = finishQueue.erase(it);
        } else {
            ++it;
        }
    }
}

int curlToolManager::clearAllRequst() {
    for (easyRequest* r : finishQueue) delete r;
    finishQueue.clear();
    enableCallBack = 0;
    return 1;
}
