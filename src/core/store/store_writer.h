// Writes kestil.json on a worker, so that a slow disk never holds up a frame. The file is still
// replaced whole, flushed and renamed; writes follow one another in the order they were asked for,
// and a text that waits for its turn is replaced by a newer one, since only the newest state
// counts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/path.h"

namespace kestil {

class StoreWriter {
public:
    StoreWriter();

    // `text` is the Store as kestil.json holds it.
    void write_later(std::string text, Path folder);
    // Returns once every text handed over has been written or has failed.
    void wait_until_written();
    // How the newest write that ended since the last call went.
    std::optional<Result<void>> take_outcome();

private:
    struct Shared;
    static void write_in_turn(const std::shared_ptr<Shared>& shared, std::string text, Path folder);

    // Shared with the worker, which may outlive the writer.
    std::shared_ptr<Shared> shared_;
};

}  // namespace kestil
