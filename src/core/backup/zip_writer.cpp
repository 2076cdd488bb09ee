#include "core/backup/zip_writer.h"

#include <algorithm>
#include <tuple>

#include <fmt/core.h>
#include <libdeflate.h>
#include <zip.h>

#include "platform/clock.h"

namespace kestil {
namespace {

constexpr std::size_t CHUNK_SIZE = 256 * std::size_t{1024};
constexpr int LEVEL = 6;
constexpr uLong MADE_BY_UNIX = 3 << 8 | 45;
constexpr uLong UTF8_NAMES = 1 << 11;
constexpr uLong FILE_ATTRIBUTES = 0100644UL << 16;
constexpr uLong FOLDER_ATTRIBUTES = 040755UL << 16 | 0x10;
constexpr tm_zip EARLIEST_TIME{.tm_mday = 1, .tm_year = 1980};
// Somewhat below 4 GiB, since what does not compress comes out larger than it went in.
constexpr std::uint64_t LARGE_FILE_SIZE = 0xFF00'0000;
constexpr std::string_view PART_EXTENSION = ".part";
// A run cut short leaves its ".part" behind, and a timestamped name never comes again to replace
// it. A run that takes longer still holds its own.
constexpr std::int64_t STALE_PART_AGE_MILLIS = SECONDS_PER_DAY * 1000;

tm_zip zip_time_of_file(const platform::FileInfo& info) {
    const std::optional<DateTime> time = platform::to_local(info.modified_millis / 1000);
    if (!time || time->date.year < 1980 || time->date.year > 2107) return EARLIEST_TIME;
    return {std::min(time->second, 59), time->minute,   time->hour, time->date.day,
            time->date.month - 1,       time->date.year};
}

// minizip writes a header a few bytes at a time, and goes back to it after the data. Both happen in
// this buffer as far as they can. The first failure sticks.
class BufferedOutput {
public:
    explicit BufferedOutput(platform::File& file) : file_(file) {
        const Result<std::uint64_t> here = file.seek(0, platform::SeekFrom::Current);
        start_ = position_ = here ? *here : 0;
    }

    zlib_filefunc64_def callbacks() {
        return {
            .zopen64_file = [](voidpf self, const void*, int) { return self; },
            .zread_file = [](voidpf, voidpf, void*, uLong) { return uLong{0}; },
            .zwrite_file =
                [](voidpf self, voidpf, const void* bytes, uLong size) {
                    return of(self).write({static_cast<const char*>(bytes), size}) ? size : 0;
                },
            .ztell64_file = [](voidpf self, voidpf) -> ZPOS64_T { return of(self).position_; },
            .zseek64_file =
                [](voidpf self, voidpf, ZPOS64_T position, int origin) {
                    of(self).position_ = position;
                    return origin == ZLIB_FILEFUNC_SEEK_SET ? 0L : -1L;
                },
            .zclose_file = [](voidpf self, voidpf) { return of(self).drain() ? 0 : -1; },
            .zerror_file = [](voidpf self, voidpf) { return of(self).state ? 0 : 1; },
            .opaque = this,
        };
    }

    Result<void> state;

private:
    static BufferedOutput& of(voidpf self) { return *static_cast<BufferedOutput*>(self); }

    bool write(std::string_view bytes) {
        const std::uint64_t end = start_ + buffer_.size();
        if (position_ < start_ || position_ > end ||
            (position_ == end && buffer_.size() >= CHUNK_SIZE)) {
            drain();
        }
        buffer_.replace(position_ - start_, bytes.size(), bytes);
        position_ += bytes.size();
        return static_cast<bool>(state);
    }

    bool drain() {
        if (state) {
            const auto placed = file_.seek(static_cast<std::int64_t>(start_));
            state = placed ? file_.write(buffer_) : Error{placed.error()};
        }
        buffer_.clear();
        start_ = position_;
        return static_cast<bool>(state);
    }

    platform::File& file_;
    std::string buffer_;
    std::uint64_t start_ = 0;  // where the buffer belongs in the file
    std::uint64_t position_ = 0;
};

}  // namespace

class ZipWriter::Archive {
public:
    explicit Archive(platform::File& file) : output_(file) {
        zlib_filefunc64_def callbacks = output_.callbacks();
        zip_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &callbacks);
    }
    ~Archive() {
        output_.state = Error{"abandoned"};
        if (zip_ != nullptr) zipClose(zip_, nullptr);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    Result<void> add_folder(const std::string& name) {
        const int opened =
            open_entry(name, {EARLIEST_TIME, 0, 0, FOLDER_ATTRIBUTES}, 0, false, false);
        return checked(opened == ZIP_OK ? zipCloseFileInZip(zip_) : opened);
    }

    Result<void> add_file(const std::string& name, const Source& source,
                          const std::function<void(std::uint64_t)>& on_progress) {
        Result<std::string_view> chunk = read_chunk(source);
        if (!chunk) return Error{chunk.error()};
        // libdeflate is twice as fast as zlib, but takes only what is in memory whole.
        const bool whole = chunk->size() < CHUNK_SIZE;
        const zip_fileinfo info{zip_time_of_file(source.info), 0, 0, FILE_ATTRIBUTES};
        int status = open_entry(name, info, Z_DEFLATED, whole, source.info.size >= LARGE_FILE_SIZE);
        if (whole && status == ZIP_OK) {
            on_progress(chunk->size());
            return checked(deflate_whole(*chunk));
        }
        for (std::uint64_t done = 0; status == ZIP_OK && !chunk->empty();) {
            status = zipWriteInFileInZip(zip_, chunk->data(), static_cast<unsigned>(chunk->size()));
            on_progress(done += chunk->size());
            chunk = read_chunk(source);
            if (!chunk) return Error{chunk.error()};
        }
        return checked(status == ZIP_OK ? zipCloseFileInZip(zip_) : status);
    }

    Result<void> finish(const std::string& comment) {
        return checked(zipClose(std::exchange(zip_, nullptr), comment.c_str()));
    }

private:
    Result<void> checked(int status) const {
        if (!output_.state || status == ZIP_OK) return output_.state;
        return Error{fmt::format("the ZIP writer failed with code {}", status)};
    }

    int open_entry(const std::string& name, const zip_fileinfo& info, int method, bool raw,
                   bool large) {
        return zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       method, method == 0 ? 0 : LEVEL, raw ? 1 : 0, -MAX_WBITS,
                                       DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, MADE_BY_UNIX,
                                       UTF8_NAMES, large ? 1 : 0);
    }

    // Short only at the end of the file.
    Result<std::string_view> read_chunk(const Source& source) {
        std::size_t size = 0;
        while (size < CHUNK_SIZE) {
            const Result<std::size_t> count =
                source.file.read(chunk_.data() + size, CHUNK_SIZE - size);
            if (!count) return Error{fmt::format("{}: {}", source.path, count.error())};
            if (*count == 0) break;
            size += *count;
        }
        return std::string_view(chunk_.data(), size);
    }

    int deflate_whole(std::string_view bytes) {
        if (!compressor_) return ZIP_INTERNALERROR;
        const std::size_t size = libdeflate_deflate_compress(
            compressor_.get(), bytes.data(), bytes.size(), packed_.data(), packed_.size());
        const int status = zipWriteInFileInZip(zip_, packed_.data(), static_cast<unsigned>(size));
        if (status != ZIP_OK) return status;
        return zipCloseFileInZipRaw64(zip_, bytes.size(),
                                      libdeflate_crc32(0, bytes.data(), bytes.size()));
    }

    BufferedOutput output_;
    zipFile zip_ = nullptr;
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor_{
        libdeflate_alloc_compressor(LEVEL), libdeflate_free_compressor};
    std::string chunk_ = std::string(CHUNK_SIZE, '\0');
    std::string packed_ = std::string(libdeflate_deflate_compress_bound(nullptr, CHUNK_SIZE), '\0');
};

ZipWriter::ZipWriter(platform::File& output) : archive_(std::make_unique<Archive>(output)) {}

ZipWriter::~ZipWriter() = default;

Result<void> ZipWriter::add_folder(const std::string& name) {
    return archive_->add_folder(name);
}

Result<void> ZipWriter::add_file(const std::string& name, const Source& source,
                                 const std::function<void(std::uint64_t)>& on_progress) {
    return archive_->add_file(name, source, on_progress);
}

Result<void> ZipWriter::finish(const std::string& comment) {
    return archive_->finish(comment);
}

Path part_path(const Path& archive) {
    return Path(archive.text() + std::string(PART_EXTENSION));
}

Result<std::uint64_t> write_archive(const Path& path, const std::string& comment,
                                    const std::function<Result<void>(ZipWriter&)>& fill) {
    // It stays open until it is renamed or removed, so no other run can take it in between.
    const Path part = part_path(path);
    Result<platform::File> file = platform::File::open(part, platform::OpenMode::Exclusive);
    if (!file) return Error{file.error()};

    ZipWriter writer(*file);
    Result<void> written = fill(writer);
    if (written) written = writer.finish(comment);
    if (written) written = file->flush();
    const Result<platform::FileInfo> info = written ? file->info() : Error{written.error()};
    if (!info) {
        std::ignore = platform::remove_file(part);
        return Error{info.error()};
    }
    // Such as when the name is taken by a folder: no later run could use what is left.
    if (const auto renamed = platform::rename_over(part, path); !renamed) {
        std::ignore = platform::remove_file(part);
        return Error{renamed.error()};
    }
    return info->size;
}

void remove_parts_from_before(const Path& folder, std::int64_t before_millis) {
    const auto listing = platform::list_folder(folder);
    if (!listing) return;
    for (const auto& [name, info] : *listing) {
        if (!name.ends_with(PART_EXTENSION) || info.kind != platform::FileKind::File ||
            info.modified_millis >= before_millis) {
            continue;
        }
        // A run that still writes it holds it open this way, and so keeps it.
        const Path part = folder / name;
        if (const auto unheld = platform::File::open(part, platform::OpenMode::Exclusive))
            std::ignore = platform::remove_file(part);
    }
}

void remove_stale_parts(const Path& folder, std::int64_t unix_millis) {
    remove_parts_from_before(folder, unix_millis - STALE_PART_AGE_MILLIS);
}

}  // namespace kestil
