#pragma once

#include <QByteArray>
#include <algorithm>
#include <vector>

// Documents shaped to cost an XML parser far more than their size, and their neighbours that
// meet the bounds exactly, for every reader of XML files: each shape is a prolog (before the
// root) and the elements inside the root, of about `size` bytes where the shape can grow. The
// root is named `root` and declares `rootNamespaces` namespaces; the elements stand
// `outerLevels` levels deep, the root one of them.
struct SlowXmlShape {
    const char* what;
    QByteArray prolog;
    QByteArray body;
    const char* refusal;  // the bound the reason names; nullptr: the document is read
};

inline std::vector<SlowXmlShape> slowXmlShapes(const QByteArray& root, qsizetype size,
                                               int rootNamespaces, int outerLevels) {
    const auto n = [](qsizetype value) { return QByteArray::number(value); };
    // Units numbered one by one, so that the document does not pack as a bomb would.
    const auto repeated = [size](const auto& unit, qsizetype share = 1) {
        QByteArray all;
        for (qsizetype i = 0; all.size() < size / share; ++i) all += unit(i);
        return all;
    };
    const auto openings = [&n](int levels) {
        QByteArray tags;
        for (int i = 0; i < levels; ++i) tags += "<b" + n(i) + '>';
        return tags;
    };
    const auto closings = [&n](int levels) {
        QByteArray tags;
        for (int i = levels - 1; i >= 0; --i) tags += "</b" + n(i) + '>';
        return tags;
    };
    const auto attributes = [&n](int count, qsizetype value) {
        QByteArray list;
        for (int i = 0; i < count; ++i) list += " a" + n(i) + "=\"" + n(value) + '"';
        return list;
    };
    const QByteArray doctype = "<!DOCTYPE " + root + " [";
    QByteArray defaults = "<!ATTLIST e";
    for (int i = 0; i < 50000; ++i) defaults += " a" + n(i) + " CDATA \"" + n(i) + '"';
    // Each level declares 250 namespaces: 500 levels put 125,000 in scope.
    QByteArray scopes, scopesEnd;
    for (int level = 0; level < 500; ++level) {
        QByteArray declarations;
        for (int i = 0; i < 250; ++i)
            declarations += " xmlns:q" + n(level) + '_' + n(i) + "=\"urn:q\"";
        scopes += "<s" + declarations + '>';
        scopesEnd += "</s>";
    }
    // With the root's, 127 namespaces in scope, and one more on each element.
    QByteArray bound;
    for (int i = rootNamespaces; i < 127; ++i) bound += " xmlns:r" + n(i) + "=\"urn:r\"";
    // Lines of at least 10 MB in all, whatever `size`: a comment, a CDATA section or a processing
    // instruction read again from its start at each piece a reader is given costs the square of
    // its length, and shows it only when long.
    QByteArray lines;
    for (qsizetype i = 0; lines.size() < std::max<qsizetype>(size, 10 << 20); ++i)
        lines += "line " + n(i) + '\n';
    const int inner = 512 - outerLevels;
    const char* const dtd = "document type declarations are not accepted";
    const char* const deep = "elements are nested more than 512 levels deep";
    return {
        {"a document type whose entity holds end tags, before 50,000 levels",
         doctype + "<!ENTITY e \"x>" + closings(50000) + "\">]>", openings(50000) + closings(50000),
         dtd},
        {"a document type giving an element 50,000 default attributes", doctype + defaults + ">]>",
         repeated([&n](qsizetype i) { return "<e i=\"" + n(i) + "\"/>"; }, 2), dtd},
        {"namespace declarations nested 500 levels deep, 250 a level",
         {},
         scopes + repeated([&n](qsizetype i) { return "<a b=\"" + n(i) + "\"/>"; }, 2) + scopesEnd,
         "more than 128 namespace declarations are in scope"},
        {"100,000 levels", {}, openings(100000) + closings(100000), deep},
        {"an element of a million attributes",
         {},
         "<e" + attributes(1000000, 1) + "/>",
         "an element has more than 256 attributes"},
        {"513 levels", {}, openings(inner + 1) + closings(inner + 1), deep},
        {"an element of 257 attributes",
         {},
         "<e" + attributes(257, 1) + "/>",
         "an element has more than 256 attributes"},
        {"129 namespace declarations in scope",
         {},
         "<s xmlns:y=\"urn:y\"" + bound + "><a xmlns:z=\"urn:z\"/></s>",
         "more than 128 namespace declarations are in scope"},
        {"an element of a million attributes after a comment of 10 MB",
         {},
         "<!--" + lines + "--><e" + attributes(1000000, 1) + "/>",
         "an element has more than 256 attributes"},
        // Neighbours: the bounds met exactly, markup of many references, and long sections and
        // text, read as they are.
        {"512 levels", {}, openings(inner) + closings(inner), nullptr},
        {"elements of 256 attributes each",
         {},
         repeated([&](qsizetype i) { return "<e" + attributes(256, i) + "/>"; }),
         nullptr},
        {"128 namespace declarations in scope",
         {},
         "<s" + bound + '>' + repeated([&n](qsizetype i) {
             return "<a xmlns:z=\"urn:z\" r126:b=\"" + n(i) + "\" z:c=\"2\"/>";
         }) + "</s>",
         nullptr},
        {"character and entity references throughout",
         {},
         repeated([&n](qsizetype i) {
             return "<t v=\"&amp;&lt;&gt;&quot;" + n(i) + "\">&amp;&amp;&#38;&#x26;</t>";
         }),
         nullptr},
        {"a comment of 10 MB before the root", "<!--" + lines + "-->", {}, nullptr},
        {"a comment of 10 MB", {}, "<!--" + lines + "-->", nullptr},
        {"a CDATA section of 10 MB", {}, "<![CDATA[" + lines + "]]>", nullptr},
        {"a processing instruction of 10 MB", {}, "<?note " + lines + "?>", nullptr},
        {"a text of 10 MB", {}, lines, nullptr},
    };
}
