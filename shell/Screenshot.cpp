/*
 * Renders the running scene into an image first, and only then touches the disk.
 */
#include "shell/Screenshot.h"

#include <cstdio>
#include <filesystem>

#include "engine/render/Renderer.h"

namespace zarvel {

bool writeScreenshot(const std::string& path) {
    engine::RenderImage image = engine::Renderer::renderRunningScene();
    if (!image.isValid()) {
        std::fprintf(stderr, "zarvel: no running scene to draw for %s\n", path.c_str());
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare name such as "a.png" has an empty parent and needs no folder. With ec, a failed
    // creation returns instead of throwing, and writePng decides the result.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!image.writePng(path)) {
        std::fprintf(stderr, "zarvel: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace zarvel
