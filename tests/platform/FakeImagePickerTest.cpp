/*
 * Checks the fake image picker that tests use in place of a device's gallery or camera. A test
 * requests a picture, then answers with a prepared file; the fake copies the file and its
 * thumbnail into the writable folder and queues an "ImagePicked" event. The event reaches the sink
 * when the main queue is drained, and its text is JSON naming the copied file and the caller's
 * identifier.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/MainQueue.h"
#include "platform/CustomEventSink.h"
#include "platform/Services.h"
#include "support/FakePlatform.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FakeImagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zarvel-picker-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = std::string(tmpl) + "/";
        fs::create_directories(root + "prepared");
        writeFile(root + "prepared/face.png", "PICTURE");
        // The thumbnail is found by its name: "-thumbnail" goes between the base name and the
        // extension.
        writeFile(root + "prepared/face-thumbnail.png", "THUMB");
        fakes = std::make_unique<FakePlatform>(root + "writable/");
        engine::MainQueue::clear();
        platform::setCustomEventSink([this](const std::string& name, const std::string& text) {
            events.emplace_back(name, text);
        });
    }
    void TearDown() override {
        // The sink captures the fixture, so it has to go before events is destroyed.
        platform::setCustomEventSink(nullptr);
        engine::MainQueue::clear();
        fakes.reset();
        fs::remove_all(root);
    }

    std::string root;
    std::unique_ptr<FakePlatform> fakes;
    std::vector<std::pair<std::string, std::string>> events;
};

TEST_F(FakeImagePickerTest, AnswerCopiesPictureAndThumbnailThenDispatchesOnTheMainThread) {
    // The quotes in the path and the identifier would break the event's JSON if they were not
    // escaped. The name has no extension; the copy gets ".png".
    platform::Services::imagePicker().pickImage("tempdirimgs/team \"3\"", 1, 200, 200,
                                                "Image\"Profile", true, -1.0f);
    ASSERT_TRUE(fakes->imagePicker().answerWith(root + "prepared/face.png"));
    EXPECT_TRUE(events.empty());  // never inside the call
    engine::MainQueue::drain();

    const std::string file = root + "writable/tempdirimgs/team \"3\".png";
    EXPECT_EQ(readFile(file), "PICTURE");
    EXPECT_EQ(readFile(root + "writable/tempdirimgs/team \"3\"-thumbnail.png"), "THUMB");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "ImagePicked");
    rapidjson::Document doc;
    // Parsing the text leaves the order of keys and the spacing free.
    doc.Parse(events[0].second.c_str());
    ASSERT_TRUE(doc.IsObject());
    ASSERT_TRUE(doc.HasMember("file") && doc["file"].IsString());
    ASSERT_TRUE(doc.HasMember("identifier") && doc["identifier"].IsString());
    EXPECT_EQ(std::string(doc["file"].GetString()), file);
    EXPECT_EQ(std::string(doc["identifier"].GetString()), "Image\"Profile");
}

TEST_F(FakeImagePickerTest, NothingIsSentWithoutAPickAMissingThumbnailOrAnEscapingName) {
    EXPECT_FALSE(fakes->imagePicker().answerWith(root + "prepared/face.png"));  // nothing picked

    // No lonely-thumbnail.png is written beside it, so the answer fails as a whole.
    writeFile(root + "prepared/lonely.png", "P");
    fakes->imagePicker().pickImage("imageprofile_temp", 0, 200, 200, "ImageProfile", true, -1.0f);
    EXPECT_FALSE(fakes->imagePicker().answerWith(root + "prepared/lonely.png"));

    // Seen from the writable folder, this name would land at outside.png directly under root,
    // which is checked below.
    fakes->imagePicker().pickImage("../outside", 1, 200, 200, "x", true, -1.0f);
    EXPECT_FALSE(fakes->imagePicker().answerWith(root + "prepared/face.png"));
    EXPECT_FALSE(fs::exists(root + "outside.png"));

    // Draining first makes sure that an event wrongly queued by a failed answer would be seen.
    engine::MainQueue::drain();
    EXPECT_TRUE(events.empty());
}

}  // namespace
