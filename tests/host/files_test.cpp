// The PNG and WAV files that people and tools read back.
#include "host/file_output.h"
#include "host/png_file.h"
#include "host/wav_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>

namespace zq::host {
namespace {

// Gives a path only: nothing is created or removed, so files of an earlier run may still be there.
// The tests that look at a folder's contents therefore empty it first.
std::filesystem::path temp(const char* name) {
    return std::filesystem::path(testing::TempDir()) / name;
}

// Binary mode and the unformatted stream iterators keep each byte as it is, white space and line
// ends included. A file that does not open gives an empty vector, not an error.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Decodes a PNG file to 8-bit RGB with libpng.
std::vector<std::uint8_t> decode_rgb(const std::filesystem::path& path, int& width, int& height) {
    const auto bytes = read_bytes(path);
    png_image image{};
    // libpng's simplified reader needs the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        << image.message;
    // Set between the two read calls: the header is known by now, and the choice makes libpng
    // convert to three bytes a pixel however the file stores them. PNG_IMAGE_SIZE below depends on
    // it too.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

// A 720×400 frame whose neighbouring pixels differ and whose 256 colours are all distinct, so that
// a shifted pixel or a swapped channel shows up in the decoded picture.
Frame text_mode_frame() {
    Frame frame;
    frame.width = 720;
    frame.height = 400;
    frame.pixels.resize(720 * 400);
    // As 7 and 256 share no factor, any 256 pixels in a row use each colour index once.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = static_cast<std::uint8_t>((i * 7) % 256);
    // Red rises, green falls and blue wraps: colour 100 is 100, 155 and 300 - 256 = 44.
    for (int c = 0; c < 256; ++c) {
        frame.colours[3 * c] = static_cast<std::uint8_t>(c);
        frame.colours[3 * c + 1] = static_cast<std::uint8_t>(255 - c);
        frame.colours[3 * c + 2] = static_cast<std::uint8_t>(c * 3);
    }
    return frame;
}

TEST(PngFile, DecodesToTheFramesColours) {
    const Frame frame = text_mode_frame();
    const auto path = temp("frame.png");
    write_png(path, frame);
    int w = 0, h = 0;
    const auto rgb = decode_rgb(path, w, h);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 400);
    // The first two pixels, the very last one, and one inside: 12345 is row 17, column 105. Its
    // index is 12345 * 7 % 256 = 143, which is the colour 143, 112, 173.
    for (std::size_t i :
         {std::size_t{0}, std::size_t{1}, std::size_t{720 * 399 + 719}, std::size_t{12345}}) {
        const std::uint8_t index = frame.pixels[i];
        EXPECT_EQ(rgb[3 * i], frame.colours[3 * index]) << i;
        EXPECT_EQ(rgb[3 * i + 1], frame.colours[3 * index + 1]) << i;
        EXPECT_EQ(rgb[3 * i + 2], frame.colours[3 * index + 2]) << i;
    }
}

// The pixels and colours stay those of the coloured frame, so the black can come only from the
// blank flag.
TEST(PngFile, ABlankDisplayIsBlack) {
    Frame frame = text_mode_frame();
    frame.blank = true;
    const auto path = temp("blank.png");
    write_png(path, frame);
    int w = 0, h = 0;
    const auto rgb = decode_rgb(path, w, h);
    EXPECT_TRUE(std::all_of(rgb.begin(), rgb.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(PngFile, AFailedWriteLeavesNothingAndSaysWhy) {
    // Emptied first, because the checks below count whatever is in the folder, leftovers of an
    // earlier run included.
    const auto folder = temp("png-folder");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "missing" / "x.png";
    try {
        write_png(path, text_mode_frame());
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const std::runtime_error& e) {
        // The message has to contain the full path, so that the user sees which file failed.
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    Frame broken = text_mode_frame();
    // Ten pixels for a 720×400 frame: the writer has to refuse it, and without leaving a partial
    // file in a folder that does exist.
    broken.pixels.resize(10);
    EXPECT_THROW(write_png(folder / "broken.png", broken), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Reads four bytes, lowest first; the caller makes sure that they are there. The top byte is
// widened to unsigned before its shift, as 0x80 or more would otherwise reach the sign bit of an
// int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavFile, IsPcmStereoOfTheGivenSamples) {
    // Both extremes test the sign, and 258 is 0x0102, whose two bytes differ and so reveal a wrong
    // byte order.
    const std::vector<std::int16_t> samples{0, -1, 32767, -32768, 258, -258};
    const auto path = temp("sound.wav");
    write_wav(path, samples, audio_rate);
    const auto b = read_bytes(path);
    // A header of 44 bytes, then six samples of two bytes. It stops the test here if the file is
    // short, since the reads below do not check their range.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own field and the tag before it: 56 - 8 = 48.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1); // PCM
    EXPECT_EQ(le16(b, 22), 2); // stereo
    EXPECT_EQ(le32(b, 24), 48'000u);
    // Bytes per second: each stereo frame is two samples of two bytes.
    EXPECT_EQ(le32(b, 28), 48'000u * 4);
    EXPECT_EQ(le16(b, 32), 4);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le32(b, 40), 12u);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(le16(b, 44 + 2 * i)), samples[i]) << i;
}

// A WAV file written piece by piece, with one piece mixed back into what was written: the same
// bytes as the whole sound encoded at once, and the name only once it is finished.
TEST(WavWriter, StreamsTheSameFileAsTheWholeSound) {
    const auto folder = temp("wav-writer");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<std::int16_t> first{1, -2, 3, -4, 32000, -32000};
    const std::vector<std::int16_t> second{7, 8};
    const std::vector<std::int16_t> mixed_back{100, 100, 1000, -1000}; // into samples 2 to 5
    // The mix adds and then clamps: 3 + 100 = 103 and -4 + 100 = 96, but 33000 stops at 32767 and
    // -33000 at -32768.
    std::vector<std::int16_t> whole{1, -2, 103, 96, 32767, -32768, 7, 8};
    {
        WavWriter writer(folder / "sound.wav", audio_rate);
        writer.append(first);
        writer.append(second);
        // The position counts single samples, not stereo frames, and the mix changes the sound in
        // place, so the length stays at eight samples.
        writer.mix_into(2, mixed_back);
        EXPECT_EQ(writer.samples_written(), whole.size());
        EXPECT_FALSE(std::filesystem::exists(folder / "sound.wav"));
        writer.finish();
    }
    write_wav(folder / "whole.wav", whole, audio_rate);
    EXPECT_EQ(read_bytes(folder / "sound.wav"), read_bytes(folder / "whole.wav"));
    // The two finished files and nothing else: no working file may stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST(WavWriter, LeavesNothingWhenNotFinished) {
    const auto folder = temp("wav-writer-unfinished");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The block ends the writer's life without a call to finish(), so its destructor has to
        // clear away what was written.
        WavWriter writer(folder / "sound.wav", audio_rate);
        writer.append(std::vector<std::int16_t>(960, 5));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Where the folder is missing, the constructor itself throws, before any sound is given.
    EXPECT_THROW(WavWriter(folder / "missing" / "sound.wav", audio_rate), FileWriteError);
}

} // namespace
} // namespace zq::host
