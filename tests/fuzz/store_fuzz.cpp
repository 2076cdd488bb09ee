/*
 * Whatever reads as a store must, once written, read again and give the same text a second time.
 */
#include "core/store/store_json.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const Result<Store> store = read_store_json(bytes);
    if (!store) return;
    const std::string written = write_store_json(*store);
    const Result<Store> again = read_store_json(written);
    require(again && write_store_json(*again) == written);
}
