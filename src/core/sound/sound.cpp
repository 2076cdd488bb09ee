#include "core/sound/sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include <miniaudio.h>

namespace kestil {
namespace {

class Beeps final : public Sound {
public:
    unsigned channels() const override { return 1; }
    unsigned sample_rate() const override { return RATE; }

    std::size_t read(std::span<float> samples) override {
        const std::size_t count = std::min(samples.size(), BEEPS * (TONE + SILENCE) - position_);
        for (float& sample : samples.first(count)) {
            const std::size_t at = position_++ % (TONE + SILENCE);
            const double angle = 2 * std::numbers::pi * HERTZ * static_cast<double>(at) / RATE;
            sample = at < TONE ? static_cast<float>(AMPLITUDE * std::sin(angle)) : 0;
        }
        return count;
    }

private:
    static constexpr unsigned RATE = 48'000;
    static constexpr double HERTZ = 880;
    static constexpr double AMPLITUDE = 0.25;
    static constexpr std::size_t BEEPS = 3;
    static constexpr std::size_t TONE = 280 * RATE / 1000;
    static constexpr std::size_t SILENCE = 160 * RATE / 1000;

    std::size_t position_ = 0;
};

// The decoders ask for a few bytes at a time.
class BufferedFile {
public:
    explicit BufferedFile(platform::File file) : file_(std::move(file)) {}

    // The next bytes, without taking them; empty at the end and on failure.
    std::string_view peek() {
        if (unread_.empty()) {
            const Result<std::size_t> size = file_.read(buffer_.data(), buffer_.size());
            unread_ = {buffer_.data(), size ? *size : 0};
        }
        return unread_;
    }

    std::size_t read(char* bytes, std::size_t size) {
        std::size_t done = 0;
        while (done < size && !peek().empty()) {
            const std::size_t copied = unread_.copy(bytes + done, size - done);
            unread_.remove_prefix(copied);
            done += copied;
        }
        return done;
    }

    bool seek(std::int64_t offset, platform::SeekFrom from = platform::SeekFrom::Start) {
        if (from == platform::SeekFrom::Current) offset -= std::ssize(unread_);
        unread_ = {};
        return static_cast<bool>(file_.seek(offset, from));
    }

private:
    platform::File file_;
    std::array<char, 8192> buffer_{};
    std::string_view unread_;
};

// Kilobits a second by the bit-rate field, 1 to 14, of MPEG-1 layers I, II and III, and of MPEG-2
// and 2.5 layer I and layers II and III.
constexpr std::array<std::array<int, 14>, 5> MP3_BIT_RATES{{
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<int, 3> MPEG1_SAMPLE_RATES{44'100, 48'000, 32'000};
// Any file may hold four bytes that pass for a frame's header, but hardly this many in a row, each
// where the one before says the next begins. An MP3 without a tag must begin with them.
constexpr int MP3_FRAMES_IN_A_ROW = 3;

// The length of the MPEG audio frame whose header begins `bytes`; 0 when there is none.
std::size_t mp3_frame_length(std::string_view bytes) {
    if (bytes.size() < 4) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(bytes[i]) & 0xFFU; };
    const unsigned version = (byte(1) >> 3) & 3;  // 2.5, none, 2, 1
    const unsigned layer = 4 - ((byte(1) >> 1) & 3);
    const unsigned bit_rate = byte(2) >> 4;
    const unsigned sample_rate = (byte(2) >> 2) & 3;
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0 || version == 1 || layer == 4 ||
        bit_rate == 0 || bit_rate == 15 || sample_rate == 3) {
        return 0;
    }
    const bool mpeg1 = version == 3;
    const std::size_t table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const int bits_per_second = MP3_BIT_RATES.at(table).at(bit_rate - 1) * 1000;
    const int samples_per_second = MPEG1_SAMPLE_RATES.at(sample_rate) / (mpeg1 ? 1 : 4 - version);
    const unsigned padding = (byte(2) >> 1) & 1;
    if (layer == 1) return (12 * bits_per_second / samples_per_second + padding) * 4;
    const int slots = layer == 3 && !mpeg1 ? 72 : 144;
    return slots * bits_per_second / samples_per_second + padding;
}

bool is_mp3(std::string_view start) {
    if (start.starts_with("ID3")) return true;
    std::size_t at = 0;
    for (int frame = 0; frame < MP3_FRAMES_IN_A_ROW; ++frame) {
        const std::size_t length = at < start.size() ? mp3_frame_length(start.substr(at)) : 0;
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// None for what is no sound, which then never reaches a decoder.
std::optional<ma_encoding_format> format_of(std::string_view start) {
    if (start.starts_with("OggS")) return ma_encoding_format_vorbis;
    if (start.starts_with("RIFF") || start.starts_with("RF64")) return ma_encoding_format_wav;
    if (is_mp3(start)) return ma_encoding_format_mp3;
    return std::nullopt;
}

class DecodedFile final : public Sound {
public:
    DecodedFile(platform::File file, DecodeOptions options)
        : file_(std::move(file)), options_(options), format_(format_of(file_.peek())) {}
    DecodedFile(const DecodedFile&) = delete;
    DecodedFile& operator=(const DecodedFile&) = delete;
    ~DecodedFile() override { close(); }

    unsigned channels() const override { return channels_; }
    unsigned sample_rate() const override { return sample_rate_; }

    // Also for starting over, which keeps the channels and the rate of the first time.
    bool open() {
        close();
        if (!format_) return false;
        ma_decoder_config config = ma_decoder_config_init(ma_format_f32, channels_, sample_rate_);
        config.encodingFormat = *format_;
        is_open_ = file_.seek(0) &&
                   ma_decoder_init(read_bytes, seek_bytes, this, &config, &decoder_) == MA_SUCCESS;
        if (!is_open_) return false;
        channels_ = decoder_.outputChannels;
        sample_rate_ = decoder_.outputSampleRate;
        return channels_ > 0 && sample_rate_ > 0;
    }

    std::size_t read(std::span<float> samples) override {
        std::size_t done = decode(samples);
        while (options_.looping && done < samples.size() && open()) {
            const std::size_t more = decode(samples.subspan(done));
            if (more == 0) break;
            done += more;
        }
        for (float& sample : samples.first(done)) sample *= options_.volume;
        return done;
    }

private:
    std::size_t decode(std::span<float> samples) {
        if (!is_open_) return 0;
        // A fresh MP3 decoder fades in, which would be heard at every turn of a loop. So it is fed
        // the file's start right after its end, but once a call, lest it search for ever.
        may_wrap_ = options_.looping && format_ == ma_encoding_format_mp3;
        ma_uint64 frames = 0;
        ma_decoder_read_pcm_frames(&decoder_, samples.data(), samples.size() / channels_, &frames);
        may_wrap_ = false;
        return frames * channels_;
    }

    void close() {
        if (std::exchange(is_open_, false)) ma_decoder_uninit(&decoder_);
    }

    static ma_result read_bytes(ma_decoder* decoder, void* bytes, std::size_t size,
                                std::size_t* done) {
        auto& self = *static_cast<DecodedFile*>(decoder->pUserData);
        if (self.file_.peek().empty() && std::exchange(self.may_wrap_, false)) self.file_.seek(0);
        *done = self.file_.read(static_cast<char*>(bytes), size);
        return *done > 0 ? MA_SUCCESS : MA_AT_END;
    }

    static ma_result seek_bytes(ma_decoder* decoder, ma_int64 offset, ma_seek_origin origin) {
        using platform::SeekFrom;
        const SeekFrom from = origin == ma_seek_origin_start     ? SeekFrom::Start
                              : origin == ma_seek_origin_current ? SeekFrom::Current
                                                                 : SeekFrom::End;
        auto& self = *static_cast<DecodedFile*>(decoder->pUserData);
        return self.file_.seek(offset, from) ? MA_SUCCESS : MA_BAD_SEEK;
    }

    BufferedFile file_;
    DecodeOptions options_;
    std::optional<ma_encoding_format> format_;
    ma_decoder decoder_{};
    unsigned channels_ = 0;
    unsigned sample_rate_ = 0;
    bool is_open_ = false;
    bool may_wrap_ = false;
};

}  // namespace

std::unique_ptr<Sound> three_beeps() {
    return std::make_unique<Beeps>();
}

Result<std::unique_ptr<Sound>> decode_sound(platform::File file, DecodeOptions options) {
    auto sound = std::make_unique<DecodedFile>(std::move(file), options);
    if (!sound->open()) return Error{"the file is not MP3, Ogg Vorbis or WAV"};
    return sound;
}

}  // namespace kestil
