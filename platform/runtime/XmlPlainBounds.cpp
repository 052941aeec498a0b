#include "XmlPlainBounds.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rt {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the '&' at `at` starts a reference to a character or to a predefined entity.
bool predefinedReference(QByteArrayView xml, qsizetype at) {
    const QByteArrayView rest = xml.sliced(at + 1);
    if (rest.startsWith('#')) return true;  // a character's, which the parser checks itself
    for (const char* name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (rest.startsWith(name)) return true;
    return false;
}

// Where the markup after the declaration, if any, starts; -1 for a document that is not
// plainly UTF-8 (another encoding declared, or a shape of its first character that is not).
qsizetype bodyStart(QByteArrayView xml) {
    qsizetype i = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // A '<' followed by a zero byte is the first character of a document in UTF-16 or UTF-32.
    if (i + 1 >= xml.size() || xml[i] != '<' || xml[i + 1] == '\0') return -1;
    if (!xml.sliced(i).startsWith("<?xml") || i + 5 >= xml.size() || !isSpace(xml[i + 5])) return i;
    const qsizetype end = xml.indexOf("?>", i);
    if (end < 0) return -1;
    const QByteArrayView declaration = xml.sliced(i, end - i);
    if (declaration.indexOf('<', 1) >= 0 || declaration.indexOf('&') >= 0) return -1;
    const qsizetype encoding = declaration.indexOf("encoding");
    if (encoding >= 0) {
        qsizetype v = encoding + 8;
        while (v < declaration.size() && (isSpace(declaration[v]) || declaration[v] == '=')) ++v;
        const QByteArrayView value = declaration.sliced(std::min(v + 1, declaration.size()));
        if (v >= declaration.size() || (declaration[v] != '"' && declaration[v] != '\'') ||
            value.size() < 6 || value[5] != declaration[v] ||
            QByteArrayView(value.first(5)).compare("utf-8", Qt::CaseInsensitive) != 0)
            return -1;
    }
    return end + 2;
}

}  // namespace

bool plainlyKeepsXmlLimits(QByteArrayView xml) {
    qsizetype i = bodyStart(xml);
    if (i < 0) return false;
    // The bytes that matter, between tags and in them; the rest are passed over in place.
    static constexpr auto kMarks = [] {
        std::array<uchar, 256> marks{};
        marks[uchar('<')] = marks[uchar('&')] = 1;
        marks[uchar('"')] = marks[uchar('\'')] = marks[uchar('=')] = marks[uchar('>')] = 2;
        marks[uchar('x')] = 2;
        return marks;
    }();
    const char* const data = xml.data();
    const qsizetype size = xml.size();
    std::vector<int> open;  // the elements open, each with the declarations it may have made
    int inScope = 0;
    while (i < size) {
        while (i < size && kMarks[uchar(data[i])] != 1) ++i;
        if (i == size) break;
        if (data[i] == '&') {
            if (!predefinedReference(xml, i)) return false;
            ++i;
            continue;
        }
        if (i + 1 == size || data[i + 1] == '!' || data[i + 1] == '?') return false;
        const bool endTag = data[i + 1] == '/';
        if (!endTag && open.size() >= size_t(kMaxXmlDepth)) return false;
        // An equals sign outside a quoted value is an attribute's; every namespace declaration's
        // name starts "xmlns" outside one.
        int equals = 0;
        int declarations = 0;
        qsizetype j = i + 1;
        for (;; ++j) {
            while (j < size && !kMarks[uchar(data[j])]) ++j;
            if (j == size) return false;
            const char t = data[j];
            if (t == '<') return false;
            if (t == '&') {
                if (!predefinedReference(xml, j)) return false;
            } else if (t == '"' || t == '\'') {
                // A value: only a reference or a '<' matters in it.
                for (++j; j < size && data[j] != t; ++j)
                    if ((data[j] == '&' && !predefinedReference(xml, j)) || data[j] == '<')
                        return false;
                if (j == size) return false;
            } else if (t == '=') {
                if (++equals > kMaxXmlAttributes) return false;
            } else if (t == '>') {
                break;
            } else if (xml.sliced(j).startsWith("xmlns")) {
                ++declarations;
            }
        }
        if (endTag) {
            if (!open.empty()) {
                inScope -= open.back();
                open.pop_back();
            }
        } else {
            inScope += declarations;
            if (inScope > kMaxXmlNamespaces) return false;
            if (data[j - 1] == '/')
                inScope -= declarations;  // an empty element
            else
                open.push_back(declarations);
        }
        i = j + 1;
    }
    return true;
}

}  // namespace rt
