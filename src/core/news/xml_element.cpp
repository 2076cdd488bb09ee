/*
 * Wraps pugixml nodes so that feed readers can ask for elements by vocabulary and plain name,
 * whatever prefix a feed uses. Each element records its own namespace declarations and base
 * address, and lookups climb the parent pointers until one answers. Parents therefore have to stay
 * alive while a child is in use, and so does the pugixml document, since names and prefixes are
 * views into it. Text and markup are rebuilt from the node tree on each call.
 */
#include "core/news/xml_element.h"

#include "base/text.h"
#include "core/news/address.h"

namespace kestil {
namespace {

// Every relative address below it repeats the base.
constexpr std::size_t LONGEST_BASE = 1000;

// The starts of the addresses, after the scheme: sites vary the scheme and the closing slash.
constexpr std::pair<std::string_view, Vocabulary> NAMESPACES[] = {
    {"www.w3.org/2005/atom", Vocabulary::Atom},
    {"purl.org/atom/ns", Vocabulary::Atom},
    {"search.yahoo.com/mrss", Vocabulary::Media},
    {"video.search.yahoo.com/mrss", Vocabulary::Media},
    {"www.rssboard.org/media-rss", Vocabulary::Media},
    {"purl.org/rss/1.0/modules/content", Vocabulary::Content},
    {"purl.org/rss/1.0/modules/", Vocabulary::Other},
    {"purl.org/rss/1.0", Vocabulary::Rss},
    {"my.netscape.com/rdf/simple/0.9", Vocabulary::Rss},
    {"backend.userland.com/rss2", Vocabulary::Rss},
    {"purl.org/dc/", Vocabulary::DublinCore},
    {"www.w3.org/1999/02/22-rdf-syntax-ns", Vocabulary::Rdf}};

// For feeds that forget to declare them.
constexpr std::pair<std::string_view, Vocabulary> CUSTOMARY_PREFIXES[] = {
    {"rdf", Vocabulary::Rdf},
    {"atom", Vocabulary::Atom},
    {"media", Vocabulary::Media},
    {"content", Vocabulary::Content},
    {"dc", Vocabulary::DublinCore}};

Vocabulary vocabulary_at(std::string_view address) {
    const std::size_t scheme = address.find("://");
    // An empty address takes back a default namespace, which leaves the element with none, as in
    // RSS 2.0.
    if (scheme == address.npos) return address.empty() ? Vocabulary::Rss : Vocabulary::Other;
    const std::string rest = to_ascii_lower(address.substr(scheme + 3));
    // The first match wins, so longer starts have to stand before the shorter ones they begin
    // with. "purl.org/rss/1.0/modules/content/" would otherwise be taken for Other or Rss.
    for (const auto& [start, vocabulary] : NAMESPACES) {
        if (rest.starts_with(start)) return vocabulary;
    }
    return Vocabulary::Other;
}

std::string_view local_name(std::string_view name) {
    // Without a colon, find gives npos, and adding 1 wraps it to 0, so the whole name is returned.
    return name.substr(name.find(':') + 1);
}

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

void append_start_tag(std::string& out, pugi::xml_node element) {
    out.append("<").append(local_name(element.name()));
    for (const pugi::xml_attribute attribute : element.attributes()) {
        out.append(" ").append(attribute.name()).append("=\"");
        append_escaped(out, attribute.value());
        out += '"';
    }
    out += '>';
}

}  // namespace

XmlElement::XmlElement(pugi::xml_node node, const XmlElement* parent)
    : node_(node), parent_(parent), name_(local_name(node.name())) {
    // Declarations come before the look-up below, because an element's own declarations apply to
    // its own name as well.
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        if (name == "xmlns") declared_[""] = vocabulary_at(attribute.value());
        if (name.starts_with("xmlns:"))
            declared_[local_name(name)] = vocabulary_at(attribute.value());
    }
    if (const pugi::xml_attribute base = node.attribute("xml:base")) {
        // `base_` is still empty here, so a relative base is resolved against the nearest one
        // above. One that comes out too long is dropped, and the base from above stays in force.
        std::string address = resolve(utf8_lossy(trim(base.value())));
        if (address.size() <= LONGEST_BASE) base_ = std::move(address);
    }

    const std::string_view whole = node.name();
    // The prefix is what stands before the colon: "media" for "media:content", and empty for a
    // name without one.
    vocabulary_ = look_up(whole.substr(0, whole == name_ ? 0 : whole.find(':')));
    // Whatever default namespace a feed's root declares or omits, it is that of the format.
    if (!parent && whole == name_ && (name_ == "rss" || name_ == "feed")) {
        // Set in `declared_` as well, so that children without a prefix inherit it.
        vocabulary_ = declared_[""] = name_ == "rss" ? Vocabulary::Rss : Vocabulary::Atom;
    }
}

Vocabulary XmlElement::look_up(std::string_view prefix) const {
    // The nearest declaration wins, even when it says Other. The customary prefixes count only if
    // no element up to the root declares this one.
    for (const XmlElement* element = this; element; element = element->parent_) {
        const auto found = element->declared_.find(prefix);
        if (found != element->declared_.end()) return found->second;
    }
    for (const auto& [customary, vocabulary] : CUSTOMARY_PREFIXES) {
        if (prefix == customary) return vocabulary;
    }
    return prefix.empty() ? Vocabulary::Rss : Vocabulary::Other;
}

// A character reference can name a surrogate, hence the repair here and in `inner`.
std::string XmlElement::attribute(std::string_view name) const {
    for (const pugi::xml_attribute attribute : node_.attributes()) {
        // Prefixes are ignored and the first match is taken, so "about" finds rdf:about.
        if (local_name(attribute.name()) == name) return utf8_lossy(trim(attribute.value()));
    }
    return {};
}

// A loop and no recursion, since the depth is the sender's choice.
std::string XmlElement::inner(bool escape_text) const {
    std::string out;
    for (pugi::xml_node node = node_.first_child(); node;) {
        if (node.type() == pugi::node_element) {
            append_start_tag(out, node);
        } else if (escape_text) {
            append_escaped(out, node.value());
        } else {
            out += node.value();
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from a finished node, closing each element on the way, until one has a sibling to
        // go on with. For a<b>c</b>d, the end of c closes b and goes on to d. Reaching `node_`
        // ends the walk, so its own tags are never written.
        for (; node != node_; node = node.parent()) {
            if (node.type() == pugi::node_element)
                out.append("</").append(local_name(node.name())).append(">");
            if (node.next_sibling()) break;
        }
        node = node == node_ ? pugi::xml_node() : node.next_sibling();
    }
    return utf8_lossy(trim(out));
}

std::string XmlElement::resolve(std::string_view address) const {
    for (const XmlElement* element = this; element && !address.empty();
         element = element->parent_) {
        // A stored base has already been resolved against those above it, so the nearest is
        // enough.
        if (!element->base_.empty()) return resolve_address(element->base_, address);
    }
    return std::string(address);
}

void XmlElement::for_each_child(FunctionRef<void(const XmlElement&)> visit) const {
    for (const pugi::xml_node child : node_.children()) {
        // The child is a temporary that points back to this element, so a visitor must not keep
        // the reference.
        if (child.type() == pugi::node_element) visit(XmlElement(child, this));
    }
}

}  // namespace kestil
