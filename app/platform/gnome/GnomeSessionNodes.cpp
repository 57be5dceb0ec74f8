#include "app/platform/gnome/GnomeSessionNodes.h"

namespace plivona {

std::vector<std::string> IntrospectedChildren(std::string_view xml)
{
    std::vector<std::string> children;
    // The root <node> comes first; each later one that opens at depth one
    // is a child.  Nested nodes do not occur below a child in an
    // introspection answer, but are skipped all the same.
    int depth = 0;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        const bool opens = rest.substr(0, 5) == "<node" && rest.size() > 5 &&
                           (rest[5] == ' ' || rest[5] == '>' || rest[5] == '/' || rest[5] == '\t' ||
                            rest[5] == '\n');
        const bool closes = rest.substr(0, 7) == "</node>";
        const std::size_t end = rest.find('>');
        if (end == std::string_view::npos)
            break;
        const std::string_view tag = rest.substr(0, end + 1);
        if (opens) {
            if (depth == 1) {
                const std::size_t name = tag.find("name=\"");
                if (name != std::string_view::npos) {
                    const std::size_t quote = tag.find('"', name + 6);
                    if (quote != std::string_view::npos)
                        children.emplace_back(tag.substr(name + 6, quote - name - 6));
                }
            }
            if (tag.size() < 2 || tag[tag.size() - 2] != '/')
                ++depth;
        } else if (closes) {
            --depth;
        }
        at += end + 1;
    }
    return children;
}

std::string SenderOfNode(std::string_view node)
{
    // ":1.37" has the form digits, a dot, digits (a dot and digits more
    // may follow); the portal writes its dots as underscores.
    if (node.empty() || node.front() == '_' || node.back() == '_')
        return {};
    std::string sender = ":";
    bool dot = false;
    char last = 0;
    for (char c : node) {
        if (c == '_') {
            if (last == '_')
                return {};
            sender += '.';
            dot = true;
        } else if (c >= '0' && c <= '9') {
            sender += c;
        } else {
            return {};
        }
        last = c;
    }
    return dot ? sender : std::string();
}

} // namespace plivona
