// The HTTP client against a real server on 127.0.0.1: answers, errors, limits, and when and
// where completions run.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/http_client.h"
#include "engine/support/test_http_server.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using http_test::TestHttpServer;

// libcurl's global set-up is the program's, as in the game: once before any request, and the
// client stopped before the clean-up.
class CurlProgram : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK); }
    // Runs after the last test. The client's shutdown comes first so that none of its transfers is
    // still using libcurl when the global state goes.
    void TearDown() override {
        HttpClient::getInstance()->shutdown();
        curl_global_cleanup();
    }
};
// Registering at namespace scope puts the environment in place before main runs the tests.
// GoogleTest takes ownership of the object and deletes it, so nothing here may; the pointer exists
// only to give the call a place to run.
[[maybe_unused]] auto* const kCurlProgram = ::testing::AddGlobalTestEnvironment(new CurlProgram);

// Copies by range, not as a C string, so zero bytes in a body survive and an empty body gives "".
std::string text(const std::vector<char>& body) { return std::string(body.begin(), body.end()); }

// The client is one instance shared by the whole program, so limits and unfinished requests would
// leak from test to test; the fixture puts both limits back before and after each one. The server
// is a member, so every test gets a fresh one with its own list of requested paths.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0) << "the test server could not listen on 127.0.0.1";
        client->setTimeout(HttpClient::kDefaultTimeout);
        client->setMaxBodyBytes(HttpClient::kDefaultMaxBodyBytes);
    }
    void TearDown() override {
        // Shutdown comes before the limits are restored and before the server member is destroyed.
        // It also drops requests that a failed test left behind, whose callbacks refer to locals
        // of a test body that has already returned.
        client->shutdown();
        client->setTimeout(HttpClient::kDefaultTimeout);
        client->setMaxBodyBytes(HttpClient::kDefaultMaxBodyBytes);
    }

    // True once `n` requests have finished (waiting for dispatch), polling for at most 8 s:
    // less than the default time-out, so a limit that was not applied shows as a failure.
    bool waitForCompleted(size_t n) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // The count covers finished requests not yet dispatched, so it falls again after a
        // dispatch: a test that sends and dispatches in turns waits for 1 each time, not for a
        // running total.
        while (client->completedCount() < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Sends a GET for each URL and returns the responses in the order the callbacks ran.
    std::vector<HttpResponse> fetchAll(const std::vector<std::string>& urls) {
        std::vector<HttpResponse> got;
        for (const auto& u : urls)
            client->send({u, "tag " + u, nullptr, [&got](const HttpResponse& r) { got.push_back(r); }});
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(waitForCompleted(urls.size())) << "requests did not finish";
        // The callbacks run inside this call, on this thread, which is why `got` needs no lock and
        // is filled before it is returned.
        client->dispatchCompleted();
        return got;
    }
    HttpResponse fetch(const std::string& url) {
        auto all = fetchAll({url});
        // With no answer a default response is returned, as front() on an empty vector is
        // undefined.
        return all.empty() ? HttpResponse{} : all.front();
    }

    TestHttpServer server;
    HttpClient* client = HttpClient::getInstance();
};

TEST_F(HttpClientTest, AnswersCarryStatusBodyTagAndUserData) {
    struct Case {
        std::string path;
        bool succeeded;
        long status;
        std::string body;
        std::string error;
    };
    // Any 2xx status listed here counts as success, even with an empty body. A 404 or 500 fails,
    // yet its body still reaches the callback along with the status.
    const std::vector<Case> cases = {
        {"/status/200", true, 200, "status 200", ""},
        {"/bytes/5", true, 200, "xxxxx", ""},
        {"/bytes/0", true, 200, "", ""},
        {"/status/201", true, 201, "status 201", ""},
        {"/status/404", false, 404, "status 404", "HTTP status 404"},
        {"/status/500", false, 500, "status 500", "HTTP status 500"},
        {"/no/such/page", false, 404, "not found", "HTTP status 404"},
    };
    int owner = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse seen;
        int calls = 0;
        client->send({server.url(c.path), "GET PIC", &owner, [&](const HttpResponse& r) { seen = r; ++calls; }});
        ASSERT_TRUE(waitForCompleted(1));
        EXPECT_EQ(client->dispatchCompleted(), 1u);
        EXPECT_EQ(client->dispatchCompleted(), 0u) << "a completion runs once";
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(seen.succeeded, c.succeeded);
        EXPECT_EQ(seen.statusCode, c.status);
        EXPECT_EQ(text(seen.body), c.body);
        EXPECT_EQ(seen.error, c.error);
        EXPECT_EQ(seen.tag, "GET PIC");
        EXPECT_EQ(seen.userData, &owner);
        EXPECT_EQ(seen.url, server.url(c.path));
    }
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    int port = TestHttpServer::unusedPort();
    ASSERT_NE(port, 0);
    HttpResponse r = fetch("http://127.0.0.1:" + std::to_string(port) + "/sysdate.php");
    EXPECT_FALSE(r.succeeded);
    // Status 0 means that no HTTP answer arrived at all, unlike a 404, which fails with its own
    // status.
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, StalledServerTimesOutWhileOthersFinish) {
    client->setTimeout(std::chrono::milliseconds(300));
    // The stalled request is sent first but finishes last, at about 300 ms, so the results come
    // back in the opposite order to the URLs.
    auto got = fetchAll({server.url("/stall"), server.url("/status/200")});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].url, server.url("/status/200")) << "a stalled request must not hold up the others";
    EXPECT_TRUE(got[0].succeeded);
    EXPECT_EQ(got[1].url, server.url("/stall"));
    EXPECT_FALSE(got[1].succeeded);
    EXPECT_EQ(got[1].statusCode, 0);
    EXPECT_NE(got[1].error.find("timed out"), std::string::npos) << got[1].error;
}

TEST_F(HttpClientTest, BodyLongerThanTheCapFails) {
    client->setMaxBodyBytes(1000);
    struct Case {
        std::string path;
        bool succeeded;
    };
    const std::vector<Case> cases = {
        {"/bytes/1000", true},    // exactly the cap, announced
        {"/stream/1000", true},   // exactly the cap, length unknown in advance
        {"/bytes/1001", false},   // announced as too long
        {"/stream/1001", false},  // found too long while reading
        {"/stream/300000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = fetch(server.url(c.path));
        EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
        if (c.succeeded) {
            EXPECT_EQ(r.body.size(), 1000u);
        } else {
            EXPECT_TRUE(r.body.empty()) << "a cut-off body is not handed on";
            EXPECT_NE(r.error.find("longer than the limit of 1000 bytes"), std::string::npos) << r.error;
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // The ftp and dict addresses use the test server's own port, so an attempt to fetch them would
    // find a listener. Refused URLs, the empty one included, still complete through the callback
    // with an error text.
    const std::vector<std::string> urls = {
        "file:///etc/hostname",
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
        "dict://127.0.0.1:" + std::to_string(server.port()) + "/",
        "",
    };
    for (const auto& u : urls) {
        SCOPED_TRACE(u);
        HttpResponse r = fetch(u);
        EXPECT_FALSE(r.succeeded);
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(server.paths().empty()) << "no other protocol may reach the server";
}

TEST_F(HttpClientTest, CompletionsRunOnTheGameThreadInFinishingOrder) {
    const auto gameThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool otherThread = false;
    auto note = [&](const HttpResponse& r) {
        order.push_back(r.tag);
        if (std::this_thread::get_id() != gameThread) otherThread = true;
    };
    // Sent as slow, fast, middle with delays of 600, 0 and 200 ms, so sending order and finishing
    // order differ and the check below can tell them apart.
    client->send({server.url("/delay/600"), "slow", nullptr, note});
    client->send({server.url("/status/200"), "fast", nullptr, note});
    client->send({server.url("/delay/200"), "middle", nullptr, note});
    ASSERT_TRUE(waitForCompleted(3));
    // All three have finished by now; the pause gives a callback wrongly run by another thread
    // time to show up in `order`.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(order.empty()) << "no completion may run outside dispatchCompleted";
    // A finished request stays pending until its callback has been dispatched.
    EXPECT_EQ(client->pendingCount(), 3u);
    EXPECT_EQ(client->dispatchCompleted(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "middle", "slow"}));
    EXPECT_FALSE(otherThread);
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownDropsPendingRequestsAndTheClientStartsAgain) {
    int dropped = 0;
    client->send({server.url("/stall"), "stalled", nullptr, [&](const HttpResponse&) { ++dropped; }});
    client->send({server.url("/status/200"), "finished", nullptr, [&](const HttpResponse&) { ++dropped; }});
    // Only the second request can satisfy this wait, so shutdown meets one request still in
    // transfer and one finished but undispatched, and must drop both.
    ASSERT_TRUE(waitForCompleted(1));
    client->shutdown();
    EXPECT_EQ(client->pendingCount(), 0u);
    EXPECT_EQ(client->dispatchCompleted(), 0u);
    EXPECT_EQ(dropped, 0) << "dropped requests get no callback";

    HttpResponse r = fetch(server.url("/status/200"));
    EXPECT_TRUE(r.succeeded) << "a send after shutdown starts a new worker";
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    std::vector<long> statuses;
    client->send({server.url("/status/404"), "first", nullptr, [&](const HttpResponse& r) {
                      statuses.push_back(r.statusCode);
                      client->send({server.url("/status/200"), "second", nullptr,
                                    [&](const HttpResponse& r2) { statuses.push_back(r2.statusCode); }});
                  }});
    ASSERT_TRUE(waitForCompleted(1));
    // Returns 1, not 2: the request sent from inside the callback is left for a later dispatch, so
    // a chain of requests cannot hold one dispatch forever.
    EXPECT_EQ(client->dispatchCompleted(), 1u);
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(client->dispatchCompleted(), 1u);
    EXPECT_EQ(statuses, (std::vector<long>{404, 200}));
}

} // namespace

TEST_F(HttpClientTest, InLockStepEachDispatchDeliversEveryRequestSentBeforeIt) {
    client->setLockstep(true);
    std::vector<std::string> got;
    // Late answers in an order of their own: without lock step they would come on whichever frame
    // (dispatch) their transfer happened to finish.
    for (const char* path : {"/delay/150", "/delay/20", "/status/200"})
        client->send({server.url(path), path, nullptr, [&got](const HttpResponse& r) { got.push_back(r.tag); }});
    // There is no waitForCompleted before this: in lock step the dispatch itself blocks until all
    // three are done, about 150 ms here. Only the number delivered is checked, not the order.
    EXPECT_EQ(client->dispatchCompleted(), 3u);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(client->pendingCount(), 0u);
    // A request sent by nobody leaves the next dispatch with nothing to wait for.
    EXPECT_EQ(client->dispatchCompleted(), 0u);
    // The fixture does not reset lock step, so the test has to turn it off itself or later tests
    // would block in their dispatches.
    client->setLockstep(false);
}
