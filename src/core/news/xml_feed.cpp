// RSS and Atom borrow each other's elements, so one reader takes both.
#include <fmt/core.h>

#include "base/text.h"
#include "core/news/feed_date.h"
#include "core/news/feed_parser.h"
#include "core/news/xml_element.h"

namespace kestil {
namespace {

using enum Vocabulary;

// The page itself counts ahead of whatever else is linked, such as the feed's own address.
struct Links {
    std::string page;
    std::string permalink;
    std::string other;

    void read(const XmlElement& element) {
        if (element.is(Rss, "link")) {
            offer_link(page, element.resolve(element.text()));
        } else if (element.is(Rss, "guid") && element.attribute("isPermaLink") != "false") {
            offer_link(permalink, element.text());
        } else if (element.is(Atom, "link")) {
            const std::string relation = element.attribute("rel");
            // A link without a rel is the page. Others, such as rel="self", are kept only as a
            // last resort.
            offer_link(relation.empty() || relation == "alternate" ? page : other,
                       element.resolve(element.attribute("href")));
        }
    }

    std::string best() const {
        return !page.empty() ? page : !permalink.empty() ? permalink : other;
    }
};

// A media group, or the media elements and enclosures that stand in none.
struct MediaObject {
    std::optional<std::string> thumbnail;
    std::optional<std::string> content;

    void read(const XmlElement& element) {
        // Thumbnails are looked for in the element itself and, for media:content, among its
        // children. That comes before the check of the medium, so a video gives no content picture
        // but can still give its thumbnail.
        read_thumbnail(element);
        if (element.is(Media, "content")) {
            element.for_each_child([&](const XmlElement& child) { read_thumbnail(child); });
            const std::string medium = element.attribute("medium");
            if (medium.empty() || medium == "image") read_content(element, "url");
        } else if (element.is(Rss, "enclosure")) {
            read_content(element, "url");
        } else if (element.is(Atom, "link") && element.attribute("rel") == "enclosure") {
            // Atom's enclosure is a link, with its address in href and not in url.
            read_content(element, "href");
        }
    }

    void read_thumbnail(const XmlElement& element) {
        if (element.is(Media, "thumbnail"))
            offer_picture(thumbnail, element.resolve(element.attribute("url")));
    }

    void read_content(const XmlElement& element, std::string_view address) {
        offer_picture(content, element.resolve(element.attribute(address)),
                      element.attribute("type"));
    }

    std::optional<std::string> best() const { return thumbnail ? thumbnail : content; }
};

// Atom 0.3 gives media types and a mode where 1.0 has the types text, html and xhtml.
std::string atom_text(const XmlElement& element) {
    const std::string type = element.attribute("type");
    const std::string mode = element.attribute("mode");
    // Neither of these holds text that could be shown, so the field stays empty and a later
    // element may fill it.
    if (mode == "base64" || type.starts_with("image/")) return {};
    if (mode == "escaped") return element.text();
    // Here the child elements are the content. Their character data has to be escaped again, or a
    // written &lt; would turn into the start of a tag.
    if (type.find("xhtml") != type.npos) return element.markup();
    // The fields are read as HTML later, so plain text is converted first, or "a < b" could lose
    // its end as a tag.
    return type == "text" || type == "text/plain" ? plain_text_as_html(element.text())
                                                  : element.text();
}

// The format's own elements win over those of Dublin Core, and among equals the first.
void read_field(const XmlElement& element, ParsedEntry& own, ParsedEntry& dublin_core) {
    const Vocabulary vocabulary = element.vocabulary();
    // Without this, a media:title or some extension's summary would pass for the entry's own,
    // since only local names are compared below.
    if (vocabulary == Media || vocabulary == Other) return;
    ParsedEntry& entry = vocabulary == DublinCore ? dublin_core : own;
    const auto set_text = [&](std::string& text) {
        // An empty element does not take the place, so the next one of that name still has its
        // chance.
        if (text.empty()) text = vocabulary == Atom ? atom_text(element) : element.text();
    };
    const auto set_time = [&](std::optional<std::int64_t>& time) {
        if (!time) time = parse_feed_date(element.text());
    };

    const std::string_view name = element.name();
    if (name == "guid" || name == "id") set_text(entry.id);
    if (name == "title") set_text(entry.title);
    if (name == "description" || name == "summary") set_text(entry.summary);
    if (name == "encoded" || name == "content") set_text(entry.content);
    if (name == "pubDate" || name == "published" || name == "issued" || name == "date")
        set_time(entry.published);
    if (name == "updated" || name == "modified") set_time(entry.updated);
}

ParsedEntry read_entry(const XmlElement& item) {
    ParsedEntry entry;
    ParsedEntry dublin_core;
    Links links;
    MediaObject ungrouped;
    // One pass feeds all the readers, since an element can matter to more than one: an Atom
    // enclosure is both a link and a possible picture.
    item.for_each_child([&](const XmlElement& element) {
        read_field(element, entry, dublin_core);
        links.read(element);
        ungrouped.read(element);
        if (element.is(Media, "group") && !entry.picture) {
            MediaObject group;
            element.for_each_child([&](const XmlElement& member) { group.read(member); });
            // Ungrouped pictures win over a group only if they stand before it. With an enclosure
            // after a group that has a picture, the group's is kept; if the group has none, the
            // enclosure is taken up after the loop.
            entry.picture = ungrouped.best() ? ungrouped.best() : group.best();
        }
    });

    entry.link = links.best();
    // RSS 1.0 names its items by an rdf:about attribute and not by a child element.
    if (entry.id.empty()) entry.id = item.attribute("about");
    // Dublin Core only fills gaps, and only now, because its elements may come before the format's
    // own.
    if (entry.title.empty()) entry.title = std::move(dublin_core.title);
    if (entry.summary.empty()) entry.summary = std::move(dublin_core.summary);
    if (!entry.published) entry.published = dublin_core.published;
    if (!entry.updated) entry.updated = dublin_core.updated;
    if (!entry.picture) entry.picture = ungrouped.best();
    return entry;
}

// RSS 2.0 has its items inside the channel, RSS 1.0 beside it, and Atom has no channel.
ParsedFeed read_root(const XmlElement& root, std::size_t max_entries) {
    ParsedFeed feed;
    Links links;
    const auto read = [&](const XmlElement& element) {
        links.read(element);
        // The count must go up only for items and entries, so it stands last in the condition. It
        // goes on past the limit, and `read_feed` relies on that total to pair entries with raw
        // items by place.
        if ((element.is(Rss, "item") || element.is(Atom, "entry")) &&
            feed.entry_count++ < max_entries) {
            feed.entries.push_back(read_entry(element));
        }
    };
    root.for_each_child([&](const XmlElement& element) {
        read(element);
        // The same reader serves both levels, so an item is found inside the channel or beside it,
        // and the channel's link counts as the feed's.
        if (element.is(Rss, "channel")) element.for_each_child(read);
    });
    feed.link = links.best();
    return feed;
}

}  // namespace

Result<ParsedFeed> parse_xml_feed(std::string text, std::size_t max_entries) {
    // pugixml steps over a document type, so entities are neither fetched nor expanded.
    pugi::xml_document document;
    // Parsing in place writes into `text` and leaves the document pointing to it, hence the
    // parameter by value. The results are strings of their own and outlive both. Keeping text that
    // is only white space saves the gap between two inline elements, as in <b>one</b> <i>two</i>.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        // In lower case because `read_feed` puts it in brackets within a sentence.
        return Error{
            fmt::format("{} at byte {}", to_ascii_lower(parsed.description()), parsed.offset)};
    }
    const XmlElement root(document.document_element());
    // The vocabulary is checked along with the name, so a root called "feed" under a foreign
    // prefix is refused.
    if (!root.is(Rss, "rss") && !root.is(Rdf, "RDF") && !root.is(Atom, "feed"))
        return Error{"it is XML, but neither RSS nor Atom"};
    return read_root(root, max_entries);
}

}  // namespace kestil
