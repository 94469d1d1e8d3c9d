#pragma once
// The game's one network user: the world-time request and the download of player pictures.
#include "engine/ref.h"

#include <list>
#include <string>

namespace engine { struct HttpResponse; }
class bwPublicLayer;

// One picture request.
struct easyRequest {
    std::string url;
    std::string saveDir;   // the writable directory, ending in '/'
    std::string fileName;  // the caller's name + ".jpg"
    bwPublicLayer* owner = nullptr;
    int tag = 0;
    int finished = 0;
};

class curlToolManager : public engine::Ref {
public:
    // The manager, created on first use (libcurl's global set-up happens here).
    static curlToolManager* getInst();
    // Deletes the manager if there is one (libcurl's global clean-up).
    static void destroyInst();
    ~curlToolManager() override;
    // Sends the world-time request (with no host configured, takes the guarded device clock); always 1.
    int requestWorldTime();
    // Completion of the world-time request.
    void onTimeRequestCompleted(const engine::HttpResponse* response);
    // Asks for one player picture: 0 when url is empty, else 1.
    int downLoadIconByHttpClient(const char* url, const char* fileName, int tag, bwPublicLayer* owner);
    // Completion of a picture request.
    virtual void onHttpRequestCompleted(const engine::HttpResponse* response);
    // Appends a finished request to the queue; always 1.
    int addOneFinishQue(easyRequest* r);
    // Delivers finished pictures (the leaderboard board calls it every frame).
    void update(float dt);
    // Delivery on (> 0) or off; switching it off drops the finished entries still queued.
    void setEnableCallBack(int on);
    // Discards every queued request without delivery; always 1.
    int clearAllRequst();
    // The file name (without ".jpg") of a player's picture: confined to the writable folder, and
    // distinct for distinct ids.
    static std::string pictureFileName(const char* id);
    // A body as it goes into the log: a short prefix, control bytes escaped, the full size noted.
    static std::string logSnippet(const std::string& body);
    // The world-time service's address ("http://" + host + "/sysdate.php"), or "" with no host configured.
    std::string worldTimeUrl() const;

    int enableCallBack = 0;
    std::list<easyRequest*> finishQueue;
    std::list<easyRequest*> downloading;  // sent and not yet answered (owned)

private:
    curlToolManager();
};
