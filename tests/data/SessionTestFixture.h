/*
 * Gives session tests a running scene, a scripted server and helpers to script replies and read
 * back what was sent. A test scripts a path with routePost, acts on the singletons, calls settle
 * until no reply is outstanding, then inspects the requests. Teardown waits for replies in the
 * same way before it drops the singletons, and leaves the engine for last.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/ZVApp.h"
#include "data/ZVProfileDataManager.h"
#include "data/ZVSessionManager.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "goals/ZVGoalManager.h"
#include "widgets/KWNotificationsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FixtureServer.h"

using Reply = FixtureServer::Reply;

// A running scene, the loopback server behind the game's API address, and the game's singletons
// dropped after every test (once their replies are in, so no client is left behind).
class SessionTestFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server();
        runScene(engine::Scene::create());
    }
    void TearDown() override {
        // The wait comes first because a reply handler may still use the singletons destroyed
        // below. Its result is not checked, so teardown goes on even when the limit runs out.
        runUntil([] { return engine::HttpClient::getInstance()->undeliveredCount() == 0; }, 10.0);
        ZVSessionManager::destroyInstance();
        ZVProfileDataManager::destroyInstance();
        ZVApp::destroyInstance();
        ZVGoalManager::destroyInstance();
        KWNotificationsManager::destroyInstance();
        EngineTest::TearDown();
    }

    // With hold set, the server keeps the reply back until the test releases it.
    static Reply reply(int status, const std::string& body, bool hold = false) {
        Reply r;
        r.status = status;
        r.body = body;
        r.hold = hold;
        return r;
    }
    // Models a transfer that fails, as opposed to an answer with an error status.
    static Reply dropped() {
        Reply r;
        r.fault = FixtureServer::Fault::Drop;
        return r;
    }
    static std::string api(const std::string& path) { return "/api/v1/" + path; }
    void routePost(const std::string& path, Reply reply) { server().route("POST", api(path), reply); }
    bool settle() {
        return runUntil([] { return engine::HttpClient::getInstance()->undeliveredCount() == 0; });
    }
    // Requests the server saw on one path.
    std::vector<FixtureServer::Request> requestsTo(const std::string& path) {
        std::vector<FixtureServer::Request> out;
        // The path must match exactly, and the copies keep the order of arrival.
        for (auto& r : server().requests())
            if (r.path == api(path)) out.push_back(r);
        return out;
    }
    static std::string member(const FixtureServer::Request& r, const char* key) {
        // The bracketed texts tell the failures apart: no JSON object, no such key, or a value
        // such as 5 that is not a string.
        if (!r.json || !r.json->IsObject()) return "<no json>";
        auto it = r.json->FindMember(key);
        if (it == r.json->MemberEnd()) return "<absent>";
        return it->value.IsString() ? it->value.GetString() : "<not text>";
    }
    // No key of the settings store is, or holds, the password.
    void expectNoPasswordInSettings(const std::string& secret) {
        for (const std::string& key : settings().keys()) {
            EXPECT_NE(key, "_password");
            // An empty text is found at position 0 of every string, so searching for it would
            // always fail the test.
            if (!secret.empty()) {
                EXPECT_EQ(settings().getString(key).find(secret), std::string::npos) << key;
            }
        }
        if (secret.empty()) return;
        std::ifstream file(settings().path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(secret), std::string::npos) << "the settings file holds the password";
    }
    ZVSessionManager* session() { return ZVSessionManager::getInstance(); }
};
