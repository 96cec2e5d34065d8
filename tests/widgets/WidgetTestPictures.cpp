/*
 * Encodes a PNG in memory and writes its bytes to disk, replacing a file of that name; the folder
 * must already exist.
 */
#include "tests/widgets/WidgetTestPictures.h"

#include <fstream>

#include "support/TestImages.h"

std::string writeTestPicture(const std::string& folder, const std::string& name, int width, int height) {
    const std::string path = folder + "/" + name;
    const engine::Bytes bytes = testimages::png(width, height);
    // Binary mode keeps newline bytes in the PNG from being translated on Windows.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
