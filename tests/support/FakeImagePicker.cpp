/*
 * Queues pick requests and later plays the user's choice by copying a prepared picture and its
 * thumbnail into the writable folder. The answer takes its output name and identifier from the
 * newest pick, checks the name, copies both files, and then posts a JSON event to the main queue.
 * Picks are not removed by an answer, so the same one can be answered again.
 */
#include "support/FakeImagePicker.h"

#include <filesystem>
#include <system_error>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/MainQueue.h"
#include "platform/CustomEventSink.h"

namespace fs = std::filesystem;

namespace {

// The output name is a relative name inside the writable folder; anything that climbs out is refused.
bool isInsideName(const std::string& name) {
    if (name.empty()) return false;
    fs::path p(name);
    if (p.is_absolute()) return false;
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Through a temporary file and a rename, so a reader never sees half a picture.
bool copyAtomically(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return false;
    // The temporary file sits beside the target, which keeps the rename within one folder.
    fs::path tmp = to;
    tmp += ".tmp";
    if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, to, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string thumbnailOf(const std::string& picture) {
    std::string base = picture;
    const std::string png = ".png";
    // "shots/cat.png" gives "shots/cat-thumbnail.png", while "cat.jpg" keeps its ending and gives
    // "cat.jpg-thumbnail.png".
    if (base.size() >= png.size() && base.compare(base.size() - png.size(), png.size(), png) == 0)
        base.erase(base.size() - png.size());
    return base + "-thumbnail.png";
}

}  // namespace

FakeImagePicker::FakeImagePicker(std::string writablePath) { setWritablePath(std::move(writablePath)); }

void FakeImagePicker::setWritablePath(std::string path) {
    // answerWith() joins paths by plain concatenation and needs the slash. An empty path stays
    // empty, which answerWith() takes as no folder set.
    if (!path.empty() && path.back() != '/') path += '/';
    writablePath_ = std::move(path);
}

void FakeImagePicker::pickImage(const std::string& outputName, int source, int width, int height,
                                const std::string& identifier, bool flag, float quality) {
    picks.push_back({outputName, source, width, height, identifier, flag, quality});
}

bool FakeImagePicker::answerWith(const std::string& picturePath) {
    if (picks.empty() || writablePath_.empty()) return false;
    const Pick& pick = picks.back();
    if (!isInsideName(pick.outputName)) return false;
    const std::string file = writablePath_ + pick.outputName + ".png";
    if (!copyAtomically(picturePath, file) ||
        !copyAtomically(thumbnailOf(picturePath), writablePath_ + pick.outputName + "-thumbnail.png"))
        return false;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("file");
    writer.String(file.data(), static_cast<rapidjson::SizeType>(file.size()));
    writer.Key("identifier");
    writer.String(pick.identifier.data(), static_cast<rapidjson::SizeType>(pick.identifier.size()));
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    // Posted after both renames, so a listener finds the files in place. The text is captured by
    // value because the task outlives this call.
    engine::MainQueue::post([text]() { platform::dispatchCustomEvent("ImagePicked", text); });
    return true;
}
