/*
 * Gives a test a folder of its own on disk and deletes it with its contents when the object goes.
 * Names pass through `operator/`, which puts in the platform's separator. Failed writes, reads and
 * listings throw through `required`, while the clean-up ignores errors, as it runs in a
 * destructor.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <tuple>

#include <fmt/core.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace kestil {
namespace {

// Throwing fails the test with the error's text, and keeps the test framework out of here.
template <typename T>
Result<T> required(Result<T> result, const Path& path) {
    if (!result) throw std::runtime_error(path.text() + ": " + result.error());
    return result;
}

// The counter tells apart folders made in the same millisecond, also by several threads. A name
// that is taken, perhaps by another process, leads to a new try with the next number.
Path create_unique_folder() {
    constexpr int ATTEMPTS = 100;
    static std::atomic<int> counter;
    for (int attempt = 1;; ++attempt) {
        Path path = platform::temp_folder() /
                    fmt::format("kestil-test-{}-{}", platform::unix_millis(), ++counter);
        auto created = platform::create_new_folder(path);
        if (created) return path;
        // Reached only after a failure, so on the last attempt `required` throws and the loop
        // ends.
        if (attempt == ATTEMPTS) std::ignore = required(std::move(created), path);
    }
}

// Works from the inside out, since only an empty folder can be removed. A file that stays keeps
// its parent folders too.
void remove_tree(const Path& folder) {
    if (const auto entries = platform::list_folder(folder)) {
        for (const platform::FolderEntry& entry : *entries) {
            if (entry.info.kind == platform::FileKind::Folder) {
                remove_tree(folder / entry.name);
            } else {
                std::ignore = platform::remove_file(folder / entry.name);
            }
        }
    }
    std::ignore = platform::remove_empty_folder(folder);
}

}  // namespace

TempFolder::TempFolder() : path_(create_unique_folder()) {}

TempFolder::~TempFolder() {
    remove_tree(path_);
}

Path TempFolder::operator/(std::string_view name) const {
    std::string native(name);
    std::ranges::replace(native, '/', platform::PATH_SEPARATOR);
    return path_ / native;
}

Path TempFolder::write(std::string_view name, std::string_view bytes) const {
    Path file = *this / name;
    std::ignore = required(platform::create_folders(file.parent()), file);
    std::ignore = required(platform::write_file(file, bytes), file);
    return file;
}

std::string TempFolder::read(std::string_view name) const {
    const Path file = *this / name;
    return *required(platform::read_file(file), file);
}

bool TempFolder::has(std::string_view name) const {
    return platform::exists(*this / name);
}

// Lists subfolders as well as files, but nothing inside the subfolders.
std::vector<std::string> TempFolder::names(std::string_view folder) const {
    const Path path = *this / folder;
    const auto entries = required(platform::list_folder(path), path);
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : *entries) names.push_back(entry.name);
    std::ranges::sort(names);
    return names;
}

}  // namespace kestil
