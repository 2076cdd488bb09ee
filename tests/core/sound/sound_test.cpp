/*
 * Decodes small sound files and measures what comes out, since exact samples differ between
 * formats. Sounds are rendered in pieces into one list, whose loudness and pitch are then compared
 * with those of a known tone. The other tests feed in cut, disguised or foreign bytes, to see that
 * they are refused or come to an end. The last one looks for gaps where the background noise
 * starts over.
 */
#include "core/sound/sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/sound/playback.h"
#include "platform/folders.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using Samples = std::span<const float>;

constexpr std::string_view TONES[] = {"tone.wav", "tone.mp3", "tone.ogg"};
constexpr std::size_t FILE_RATE = 32'000;

Path tone_file(std::string_view name) {
    return Path(KESTIL_TEST_DATA_DIR) / "sounds" / name;
}

// The file must exist, as the result of opening it is used unchecked.
Result<std::unique_ptr<Sound>> decode(const Path& path, DecodeOptions options = {}) {
    return decode_sound(*platform::File::open(path, platform::OpenMode::Read), options);
}

// In pieces, as an output asks for them.
std::vector<float> render(Sound& sound, std::size_t most = 200'000) {
    // A piece that is not filled marks the end of the sound. A looping sound need not have one, so
    // the limit stops it; the limit is looked at between pieces of 1000, so only a multiple of
    // that is met exactly.
    std::vector<float> all;
    std::vector<float> piece(1000);
    for (std::size_t count = piece.size(); count == piece.size() && all.size() < most;) {
        count = sound.read(piece);
        all.insert(all.end(), piece.data(), piece.data() + count);
    }
    return all;
}

// The root mean square: a sine wave of height 0.25 gives 0.25 / √2, about 0.177. The samples must
// not be empty, or this divides zero by zero.
double loudness(Samples samples) {
    double sum = 0;
    for (const float sample : samples) sum += sample * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Counts the steps from zero or below to above zero, one for each wave of a plain tone. One wave
// more or less in 280 ms shifts the result by about 3.6 Hz, which the callers' tolerances allow
// for.
double pitch(Samples samples, double rate) {
    int rises = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] <= 0 && samples[i] > 0;
    return rises * rate / static_cast<double>(samples.size());
}

TEST(Sound, TheBeepsAreThreeTonesWithPauses) {
    const auto beeps = three_beeps();
    const std::vector<float> samples = render(*beeps);
    const std::size_t per_milli = beeps->sample_rate() / 1000;
    // Three rounds of 280 ms of tone and 160 ms of silence make 1320 ms, so a pause follows the
    // last tone too.
    ASSERT_EQ(samples.size(), 1320 * per_milli);
    for (const std::size_t start : {0, 440, 880}) {
        const Samples tone = Samples(samples).subspan(start * per_milli, 280 * per_milli);
        EXPECT_NEAR(pitch(tone, beeps->sample_rate()), 880, 4);
        EXPECT_NEAR(loudness(tone), 0.25 / std::sqrt(2), 0.001);
        EXPECT_EQ(loudness({tone.end(), 160 * per_milli}), 0);
    }
}

TEST(Sound, EachFormatIsKnownByItsContentAndCanLoop) {
    const TempFolder folder;
    for (const std::string_view name : TONES) {
        SCOPED_TRACE(name);
        const Path path = folder.write("misnamed.txt", *platform::read_file(tone_file(name)));
        const auto sound = decode(path);
        ASSERT_TRUE(sound);
        EXPECT_EQ((*sound)->sample_rate(), FILE_RATE);
        const std::vector<float> samples = render(**sound);
        ASSERT_NEAR(samples.size() / 32.0, 250, 80) << "milliseconds, with MP3's padding";
        // Skips the first 62.5 ms, clear of the padding at the start, and takes 150 ms of steady
        // tone.
        const Samples middle = Samples(samples).subspan(2000, 4800);
        EXPECT_NEAR(pitch(middle, FILE_RATE), 440, 8);
        EXPECT_NEAR(loudness(middle), 0.5 / std::sqrt(2), 0.03);

        const std::vector<float> music = render(**decode(path, AS_BACKGROUND_MUSIC));
        ASSERT_EQ(music.size(), 200'000);
        // The offset holds only if a round of the loop is as long as the sound played once. Music
        // plays at a fifth of the loudness.
        const Samples fifth_round = Samples(music).subspan(4 * samples.size() + 2000, 4800);
        EXPECT_NEAR(loudness(fifth_round), 0.2 * loudness(middle), 0.001);
    }
}

TEST(Sound, DamagedFilesFailOrEndEarly) {
    const TempFolder folder;
    EXPECT_FALSE(decode(folder.write("text.mp3", "no sound at all")));
    for (const std::string_view name : TONES) {
        const std::string bytes = *platform::read_file(tone_file(name));
        for (const std::size_t size : {0UL, 4UL, 44UL, 150UL, 300UL, 1000UL, 3000UL, 9900UL}) {
            // At least the last byte is cut off, even where a file is shorter than the size asked
            // for.
            const Path path =
                folder.write("cut", bytes.substr(0, std::min(size, bytes.size() - 1)));
            if (const auto sound = decode(path)) {
                EXPECT_LT(render(**sound).size(), 12'000) << name << size;
                // The samples are not looked at: looping over a cut file has to come back at all.
                render(**decode(path, AS_BACKGROUND_MUSIC), 20'000);
            }
        }
    }
    const Result<void> played = play_sound_file(folder / "missing.wav");
    ASSERT_FALSE(played);
    EXPECT_TRUE(played.error().starts_with(fmt::format("Sound {}: ", folder / "missing.wav")));
}

// Headers each followed by as many zeros as the header says its frame is long, less its own four.
std::string silent_frames(std::string_view header, std::size_t length, int count) {
    std::string frames;
    for (int i = 0; i < count; ++i) frames += std::string(header) + std::string(length - 4, '\0');
    return frames;
}

TEST(Sound, OnlyATagOrFramesInARowMakeAnMp3) {
    const TempFolder folder;
    const std::string tone = *platform::read_file(tone_file("tone.mp3"));
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The tag's last byte, 10, is the number of zeros after it.
    const std::string tag = std::string("ID3\x03\0\0\0\0\0\x0A", 10) + std::string(10, '\0');
    const struct {
        std::string_view what;
        std::string bytes;
        bool sound;
    } cases[] = {
        {"tagged", tag + tone, true},
        {"MPEG-2 layer III at 22.05 kHz", silent_frames("\xFF\xF3\x80\xC4", 208, 40), true},
        {"MPEG-2.5 layer III at 8 kHz", silent_frames("\xFF\xE3\x58\xC4", 360, 40), true},
        {"a program holding a sound", "MZ\x90" + std::string(4000, '\0') + tone, false},
        {"one frame, then something else", tone.substr(0, 216) + std::string(5000, 'x'), false},
        {"frames of the wrong length", silent_frames("\xFF\xFB\x38\xC4", 215, 40), false},
    };
    // The tone behind 4003 other bytes is refused although it is whole: a sound is not searched
    // for deep inside a file.
    for (const auto& c : cases) {
        const auto sound = decode(folder.write("sound", c.bytes));
        EXPECT_EQ(static_cast<bool>(sound), c.sound) << c.what;
    }
}

TEST(Music, TheNoiseBesideTheProgramLoopsWithoutAGap) {
    const TempFolder data;
    // A folder with a music file's name must be passed over, so that the search goes on to the
    // noise beside the program.
    data.write("background.mp3/a folder is no music", "");
    const std::optional<Path> noise = find_music_file(data.path());
    ASSERT_EQ(noise, *platform::executable_folder() / "white-noise.mp3");

    // Windows of 5 ms are short enough that a silent gap of 10 ms fills at least one, whose
    // loudness then drops to nothing.
    constexpr std::size_t WINDOW = FILE_RATE / 200;
    const std::vector<float> music = render(**decode(*noise, AS_BACKGROUND_MUSIC), 25 * FILE_RATE);
    ASSERT_EQ(music.size(), 25 * FILE_RATE);
    const double overall = loudness(music);
    for (std::size_t at = FILE_RATE; at < music.size(); at += WINDOW) {
        ASSERT_NEAR(loudness(Samples(music).subspan(at, WINDOW)), overall, overall / 2) << at;
    }
}

}  // namespace
}  // namespace kestil
