#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// The resource manifest "manifest.txt" (found through the search paths): every picture, numbered
// frame series and sound the project generates, with the sizes layout sees and the sound lengths.
// The line format is documented at the top of res/manifest.txt. Main thread only.
class ResourceManifest {
public:
    struct Picture {
        std::string name;
        int width = 0;
        int height = 0;
    };
    // Frames named by a printf pattern ("coin_%02d.png") over first..last.
    struct FrameSeries {
        std::string pattern;
        int first = 0;
        int last = 0;
        int width = 0;
        int height = 0;
        std::vector<std::string> names() const;
    };
    struct Sound {
        std::string name;
        double seconds = 0;
        double hz = 0;
    };

    static ResourceManifest& getInstance();  // loads "manifest.txt" on first use
    static void reset();

    // Replaces the contents with the manifest at `path`; false when unreadable. Bad lines are kept in
    // problems() and skipped.
    bool load(const std::string& path);

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<FrameSeries>& frameSeries() const { return frames_; }
    const std::vector<Sound>& sounds() const { return sounds_; }
    // Names the code uses that are not shipped (files the app writes itself), exact or as patterns.
    const std::vector<std::string>& externals() const { return externals_; }
    const std::vector<std::string>& problems() const { return problems_; }
    // Seconds, or -1 when the sound is not listed. Looked up by name, then by its last path part.
    double soundDuration(const std::string& name) const;

private:
    std::vector<Picture> pictures_;
    std::vector<FrameSeries> frames_;
    std::vector<Sound> sounds_;
    std::vector<std::string> externals_;
    std::vector<std::string> problems_;
};

}  // namespace engine
