/*
 * Compares drawn pictures with committed PNG files and explains a mismatch in the test's message.
 * pictureMatches() loads the golden file, lets comparePictures() count the pixels that are off,
 * and then applies the allowed share. In update mode it writes the drawn picture as the new golden
 * file and compares nothing.
 */
#include "tests/support/PictureSnapshot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Image.h"
#include "engine/Ref.h"

PictureDifference comparePictures(const engine::Bytes& a, int aw, int ah, const engine::Bytes& b, int bw, int bh,
                                  int channelTolerance) {
    PictureDifference d;
    d.sameSize = aw == bw && ah == bh && aw > 0 && ah > 0;
    if (!d.sameSize) return d;
    d.total = static_cast<long>(aw) * ah;
    // A buffer shorter than four bytes per pixel is reported as a size mismatch, which keeps the
    // loop below from reading past its end.
    if (a.size() < static_cast<std::size_t>(d.total) * 4 || b.size() < static_cast<std::size_t>(d.total) * 4) {
        d.sameSize = false;
        return d;
    }
    for (long i = 0; i < d.total; ++i) {
        const std::uint8_t* p = &a[i * 4];
        const std::uint8_t* q = &b[i * 4];
        // Skipped pixels still count in total, so a mostly transparent picture may have more of
        // its visible pixels off.
        if (p[3] == 0 && q[3] == 0) continue;
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
        d.worstChannel = std::max(d.worstChannel, worst);
        if (worst > channelTolerance) ++d.differing;
    }
    return d;
}

::testing::AssertionResult pictureMatches(const engine::RenderImage& image, const std::string& goldenFile,
                                          const PictureTolerance& tolerance) {
    namespace fs = std::filesystem;
    if (!image.isValid()) return ::testing::AssertionFailure() << "nothing was drawn for " << goldenFile;
    const std::string path = std::string(ZARVEL_SOURCE_DIR) + "/tests/golden/" + goldenFile;
    const char* update = std::getenv("ZARVEL_UPDATE_GOLDEN");
    // Values other than exactly "1" leave the golden file alone.
    if (update && std::string(update) == "1") {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (!image.writePng(path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    engine::RefPtr<engine::Image> golden(new engine::Image());
    golden->release();  // the holder keeps the only reference
    if (!golden->initWithFile(path))
        return ::testing::AssertionFailure() << "missing or unreadable golden picture " << path
                                             << " (run with ZARVEL_UPDATE_GOLDEN=1)";
    const PictureDifference d = comparePictures(image.rgba(), image.width(), image.height(), golden->getPixels(),
                                                golden->getWidth(), golden->getHeight(), tolerance.channel);
    // The cast rounds down: 100x100 pixels with a share of 0.004 allow 40 differing pixels, and 41
    // fail.
    const bool ok = d.sameSize && d.differing <= static_cast<long>(tolerance.share * static_cast<double>(d.total));
    if (ok) return ::testing::AssertionSuccess();
    // The golden file's relative name is kept, so a later failure of the same picture overwrites
    // this copy.
    const fs::path kept = fs::temp_directory_path() / "zarvel-golden-actual" / goldenFile;
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    image.writePng(kept.string());
    auto failure = ::testing::AssertionFailure();
    if (!d.sameSize)
        failure << goldenFile << ": drawn " << image.width() << "x" << image.height() << ", golden "
                << golden->getWidth() << "x" << golden->getHeight();
    else
        failure << goldenFile << ": " << d.differing << " of " << d.total << " pixels differ (worst channel "
                << d.worstChannel << ")";
    return failure << "; drawn picture kept at " << kept.string();
}
