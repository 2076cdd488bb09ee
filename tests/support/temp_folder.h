#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace kestil {

// A new, empty folder that goes with all it holds. Names are relative to it and may have slashes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const Path& path() const { return path_; }
    Path operator/(std::string_view name) const;

    // Creates missing folders on the way, and gives the file's path.
    Path write(std::string_view name, std::string_view bytes) const;

    // A file that cannot be read fails the test.
    std::string read(std::string_view name) const;

    bool has(std::string_view name) const;

    // Sorted.
    std::vector<std::string> names(std::string_view folder = {}) const;

private:
    Path path_;
};

}  // namespace kestil
