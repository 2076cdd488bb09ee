/*
 * Turns a Store into the text of kestil.json and back. Each kind of element has a write function
 * and a read function that must agree on keys and shape, and the two functions at the end put them
 * together for the whole Store. The read functions do not report faults themselves: they go on
 * with what they have, and read_store_json asks the reader at the end whether all went well. Note
 * formats are the one part whose shape differs in the file, where they are kept as runs instead of
 * one entry for each character.
 */
#include "core/store/store_json.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/json.h"
#include "base/text.h"

namespace kestil {
namespace {

// Neighbouring characters that share a format. Stored as [count, style, color, size].
struct NoteAttrRun {
    std::size_t count = 0;
    // Shared by all characters of the run.
    NoteCharFormat format;
};

// Writing

template <typename T, typename WriteElement>
void write_list(JsonWriter& out, const std::vector<T>& list, WriteElement write_element) {
    out.begin_array();
    // std::invoke lets the same template take a free function such as write_pad and a member
    // function such as &JsonWriter::text, which is called on `out`.
    for (const T& element : list) std::invoke(write_element, out, element);
    out.end_array();
}

// Writes [x, y], or null when there is no pair or either number is NaN. read_pair turns null back
// into an empty optional, so a pair that is half NaN comes back as no pair at all.
void write_pair(JsonWriter& out, std::optional<Vec2> pair) {
    // Better no position than an invented one.
    if (!pair || std::isnan(pair->x) || std::isnan(pair->y)) return out.null();
    out.begin_array();
    out.number(pair->x);
    out.number(pair->y);
    out.end_array();
}

void write_item(JsonWriter& out, const Item& item) {
    out.begin_object();
    out.key("name").text(item.name);
    out.key("cmdline").text(item.cmdline);
    out.key("directory").text(item.directory);
    // Empty args and zero counters are left out. Reading gives the same Item back, since an absent
    // key leaves the member at its default, which is that very value.
    if (!item.args.empty()) out.key("args").text(item.args);
    if (item.launches != 0) out.key("launches").integer(item.launches);
    if (item.last_launch != 0) out.key("last_launch").integer(item.last_launch);
    out.key("hotkey").integer(item.hotkey);
    out.end_object();
}

void write_pad(JsonWriter& out, const Pad& pad) {
    out.begin_object();
    out.key("name").text(pad.name);
    write_list(out.key("items"), pad.items, write_item);
    write_pair(out.key("pos"), pad.pos);
    write_pair(out.key("size"), pad.size);
    out.key("floating").boolean(pad.floating);
    out.end_object();
}

// Formats A A B A become the runs 2 A, 1 B, 1 A: only neighbours are joined, so the order of the
// runs is all that tells where each one starts. An empty list gives no runs.
std::vector<NoteAttrRun> runs_of(const std::vector<NoteCharFormat>& attrs) {
    std::vector<NoteAttrRun> runs;
    for (const NoteCharFormat format : attrs) {
        // A new run starts at 0 because the increment below counts its first character as well as
        // all later ones.
        if (runs.empty() || runs.back().format != format) runs.push_back({0, format});
        ++runs.back().count;
    }
    return runs;
}

void write_run(JsonWriter& out, const NoteAttrRun& run) {
    out.begin_array();
    out.unsigned_integer(run.count);
    out.integer(run.format.style);
    out.integer(run.format.color);
    out.integer(run.format.size);
    out.end_array();
}

void write_note(JsonWriter& out, const Note& note) {
    out.begin_object();
    out.key("title").text(note.title);
    out.key("text").text(note.text);
    // Ten plain characters followed by five bold ones are stored as [[10,0,0,0],[5,1,0,0]]. The
    // runs are a temporary that lives until write_list returns.
    write_list(out.key("attrs"), runs_of(note.attrs), write_run);
    out.end_object();
}

void write_feed_def(JsonWriter& out, const FeedDef& feed) {
    out.begin_object();
    out.key("name").text(feed.name);
    out.key("url").text(feed.url);
    out.end_object();
}

// Reading

std::optional<Vec2> read_pair(JsonReader& in) {
    // Null has to be taken before the tuple is tried, as it is what write_pair puts down for a
    // missing pair.
    if (in.take_null()) return std::nullopt;
    Vec2 pair;
    in.read_tuple(pair.x, pair.y);
    return pair;
}

Item read_item(JsonReader& in) {
    Item item;
    // The fields are bound to the members of `item`, so a key that is absent from the file leaves
    // the default in place. This is what allows write_item to leave keys out.
    in.read_record("Item", {
                               json_field("name", item.name),
                               json_field("cmdline", item.cmdline),
                               json_field("directory", item.directory),
                               json_field("args", item.args),
                               json_field("launches", item.launches),
                               json_field("last_launch", item.last_launch),
                               json_field("hotkey", item.hotkey),
                           });
    return item;
}

Pad read_pad(JsonReader& in) {
    Pad pad;
    in.read_record("Pad", {
                              json_field("name", pad.name),
                              json_list_field("items", pad.items, read_item),
                              json_field("pos", pad.pos, read_pair),
                              json_field("size", pad.size, read_pair),
                              json_field("floating", pad.floating),
                          });
    return pad;
}

// Reads [count, style, color, size] as four numbers of 32 bits and narrows the last three
// afterwards.
NoteAttrRun read_run(JsonReader& in) {
    std::uint32_t count = 0;
    std::uint32_t style = 0;
    std::uint32_t color = 0;
    std::uint32_t size = 0;
    in.read_tuple(count, style, color, size);
    // Keeps the lowest eight bits, so 255 stays 255 and 300 becomes 44.
    const auto low_byte = [](std::uint32_t value) { return static_cast<std::uint8_t>(value); };
    return {count, {low_byte(style), low_byte(color), low_byte(size)}};
}

// One format for each character of `text`, whatever counts a damaged file claims: a few bytes
// of runs could otherwise ask for gigabytes. Characters without a run get the default format.
std::vector<NoteCharFormat> read_note_attrs(std::span<const NoteAttrRun> runs,
                                            std::string_view text) {
    // Counted in characters, not bytes: in UTF-8 a text can have more bytes than characters, and
    // the formats go with the characters. An empty text gets no formats, whatever the runs say.
    const std::size_t chars = count_chars(text);
    std::vector<NoteCharFormat> attrs;
    attrs.reserve(chars);
    for (const NoteAttrRun& run : runs) {
        if (attrs.size() == chars) break;
        // The count is cut to the room that is left. With a text of 5 characters and runs of 3 and
        // 9, the first adds 3 formats and the second min(9, 5 - 3) = 2. The subtraction cannot
        // wrap, since the list never grows past `chars`.
        attrs.insert(attrs.end(), std::min(run.count, chars - attrs.size()), run.format);
    }
    // This can only lengthen the list: one run of 3 for a text of 5 characters leaves 2 to fill
    // with the default format.
    attrs.resize(chars);
    return attrs;
}

Note read_note(JsonReader& in) {
    Note note;
    // The runs are expanded once the text is known, which may come after them.
    std::vector<NoteAttrRun> runs;
    in.read_record("Note", {
                               json_field("title", note.title),
                               json_field("text", note.text),
                               json_list_field("attrs", runs, read_run),
                           });
    // Must come after read_record has returned, when both the text and the runs are complete
    // whatever order their keys had.
    note.attrs = read_note_attrs(runs, note.text);
    return note;
}

FeedDef read_feed_def(JsonReader& in) {
    FeedDef feed;
    // Unlike the other records here, both keys are required: a feed without a name or an address
    // makes the whole text fail instead of giving an empty feed.
    in.read_record("FeedDef",
                   {required_json_field("name", feed.name), required_json_field("url", feed.url)});
    return feed;
}

// Gives read_index of the reader the shape that json_field wants, a function that returns the
// value. The index is not compared with the size of the notebook here.
std::uint64_t read_index(JsonReader& in) {
    std::uint64_t index = 0;
    in.read_index(index);
    return index;
}

}  // namespace

// Keys are written in the order of the members of Store. A new member needs a line here and a
// field in read_store_json under the same key; with only one of them it would be lost on the way
// through the file.
std::string write_store_json(const Store& store) {
    JsonWriter out;
    out.begin_object();
    write_list(out.key("pads"), store.pads, write_pad);
    // Left out once the old single note is empty; reading then leaves the member empty too.
    if (!store.notes.empty()) out.key("notes").text(store.notes);
    write_list(out.key("notebook"), store.notebook, write_note);
    out.key("note_sel").unsigned_integer(store.note_sel);
    out.key("news_selected").text(store.news_selected);
    write_list(out.key("news_custom"), store.news_custom, write_feed_def);
    write_list(out.key("news_read"), store.news_read, &JsonWriter::text);
    out.key("large_font").boolean(store.large_font);
    out.key("small_font").integer(store.small_font);
    // A NaN is replaced by the default of 10, taken from a fresh Store so that the number stands
    // in one place only.
    out.key("reveal_px").number(std::isnan(store.reveal_px) ? Store{}.reveal_px : store.reveal_px);
    out.key("start_hidden").boolean(store.start_hidden);
    out.key("panel_floating").boolean(store.panel_floating);
    write_pair(out.key("panel_pos"), store.panel_pos);
    write_pair(out.key("panel_size"), store.panel_size);
    out.key("auto_close").boolean(store.auto_close);
    out.key("always_on_top").boolean(store.always_on_top);
    out.key("trigger").integer(store.trigger);
    out.key("auto_close_secs").integer(store.auto_close_secs);
    out.key("show_log").boolean(store.show_log);
    out.key("auto_backup").boolean(store.auto_backup);
    out.key("auto_backup_keep").integer(store.auto_backup_keep);
    write_list(out.key("tabs_off"), store.tabs_off, &JsonWriter::text);
    write_list(out.key("plugins_enabled"), store.plugins_enabled, &JsonWriter::text);
    out.key("show_clock").boolean(store.show_clock);
    out.key("clock_transparent").boolean(store.clock_transparent);
    write_pair(out.key("clock_pos"), store.clock_pos);
    out.end_object();
    return out.take();
}

Result<Store> read_store_json(std::string_view text) {
    Store store;
    JsonReader in(text);
    // Every field refers to a member of `store`, so `store` has to stay where it is until the
    // record has been read. Lists of plain strings need no element reader, while lists of records
    // name theirs.
    const std::initializer_list<JsonField> fields = {
        json_list_field("pads", store.pads, read_pad),
        json_field("notes", store.notes),
        json_list_field("notebook", store.notebook, read_note),
        json_field("note_sel", store.note_sel, read_index),
        json_field("news_selected", store.news_selected),
        json_list_field("news_custom", store.news_custom, read_feed_def),
        json_field("news_read", store.news_read),
        json_field("large_font", store.large_font),
        json_field("small_font", store.small_font),
        json_field("reveal_px", store.reveal_px),
        json_field("start_hidden", store.start_hidden),
        json_field("panel_floating", store.panel_floating),
        json_field("panel_pos", store.panel_pos, read_pair),
        json_field("panel_size", store.panel_size, read_pair),
        json_field("auto_close", store.auto_close),
        json_field("always_on_top", store.always_on_top),
        json_field("trigger", store.trigger),
        json_field("auto_close_secs", store.auto_close_secs),
        json_field("show_log", store.show_log),
        json_field("auto_backup", store.auto_backup),
        json_field("auto_backup_keep", store.auto_backup_keep),
        json_field("tabs_off", store.tabs_off),
        json_field("plugins_enabled", store.plugins_enabled),
        json_field("show_clock", store.show_clock),
        json_field("clock_transparent", store.clock_transparent),
        json_field("clock_pos", store.clock_pos, read_pair),
    };
    in.read_record("Store", fields);
    // Faults met anywhere above, in nested records too, come out here. The half-filled Store is
    // then dropped, so a caller gets either the whole Store or an error.
    if (const auto finished = in.finish(); !finished) return Error{finished.error()};
    return store;
}

}  // namespace kestil
