// A pugixml element with what that library leaves out: namespaces and xml:base.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "base/function_ref.h"

namespace kestil {

// The namespaces that feeds use. RSS 2.0 has none.
enum class Vocabulary { Rss, Rdf, Atom, Media, Content, DublinCore, Other };

class XmlElement {
public:
    // `parent` must outlive it.
    explicit XmlElement(pugi::xml_node node, const XmlElement* parent = nullptr);

    Vocabulary vocabulary() const { return vocabulary_; }
    // Names are without their prefixes, here and for attributes.
    std::string_view name() const { return name_; }
    bool is(Vocabulary vocabulary, std::string_view name) const {
        return vocabulary_ == vocabulary && name_ == name;
    }

    // These are trimmed, and empty when missing.
    std::string attribute(std::string_view name) const;
    // The character data, with any elements inside written out as tags.
    std::string text() const { return inner(false); }
    // The same with the character data escaped, for content that is XHTML.
    std::string markup() const { return inner(true); }

    // An address written in this element, resolved against the xml:base in force.
    std::string resolve(std::string_view address) const;

    void for_each_child(FunctionRef<void(const XmlElement&)> visit) const;

private:
    Vocabulary look_up(std::string_view prefix) const;
    std::string inner(bool escape_text) const;

    pugi::xml_node node_;
    const XmlElement* parent_;
    std::map<std::string_view, Vocabulary> declared_;  // By prefix.
    std::string base_;
    std::string_view name_;
    Vocabulary vocabulary_;
};

}  // namespace kestil
