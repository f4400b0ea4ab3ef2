/*
 * Writes small images to PNG and reads them back, then checks that failures return false or an
 * invalid image and log an error.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"

namespace korvel {
namespace {

TEST(Image, PngWriteAndReadRoundTrip) {
    Image img = Image::Filled(5, 3, Color::Black());
    img.Set(4, 0, {1, 0.5f, 0, 1});
    img.Set(0, 2, {0, 0, 1, 0.2f});
    img.Set(9, 9, Color::White());  // outside: ignored
    // The process id in the name keeps test runs at the same time from sharing a file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("korvel_image_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(path.string(), img));
    Image back = ReadImage(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);
    // Channels are stored as bytes: 0.5 becomes 127.5, rounded to 128, so it reads back as 128 /
    // 255.
    EXPECT_EQ(back.At(4, 0), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(back.At(-1, 0), Color::Clear());
}

TEST(Image, FailuresAreReportedNotHidden) {
    LogCapture log;
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", Image::Filled(2, 2, Color::Red())));
    EXPECT_FALSE(WritePng("/tmp/empty.png", Image{}));
    EXPECT_FALSE(ReadImage("/nonexistent-folder/x.png").IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // Values outside 0 to 1 are clamped before the conversion.
    EXPECT_EQ(ToByte(-1), 0);
    EXPECT_EQ(ToByte(2), 255);
    EXPECT_EQ(ToByte(0.5f), 128);
}

}  // namespace
}  // namespace korvel
