#pragma once

#include <QDomDocument>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "DocxFormats.h"

// The numbers of a document's lists as a word processor counts and shows them, and the
// numberings the builder adds. Internal to the document builder.
namespace tvdocx::detail {

// A list number in the format of its level, as a word processor shows it; nothing for a format
// this builder does not know, whose number is left to the update.
std::optional<QString> formattedNumber(int n, const QString& format);

// How far each list has counted, in the body's order.
struct ListCounts {
    // The numbers of the lists so far, by abstract numbering: each level's, none for a level
    // not started (again) yet.
    std::map<QString, std::array<std::optional<int>, 9>> counts;
    // The levels of numberings that override their start, once they have started again.
    std::set<std::pair<int, int>> restarted;
};

// The numberings of a document and the numbering of each paragraph style, read once.
class ListNumbering {
public:
    ListNumbering(const QDomDocument& numberingXml, const QDomDocument& stylesXml);

    // The list number that a paragraph of that numbering (own, else its style's) takes,
    // counted on in `counts`; empty for a paragraph that is not numbered, and for one in a
    // format the builder does not know, whose number the update gives.
    QString number(int numberingId, int level, const QString& styleId, ListCounts& counts) const;
    QString number(const QDomElement& paragraph, ListCounts& counts) const;

private:
    QString counted(int numberingId, int level, ListCounts& counts) const;
    struct ListFormat {
        int start = 1;
        QString format = QStringLiteral("decimal");  // "decimal", "upperRoman" ...
        QString text;                                // "%1.%2"
        bool legal = false;  // every level in its text shown as a decimal number
        // The level (1 to 9) up to which a higher level's paragraph starts it again; 0: none
        // does, -1: any does.
        int restartAfter = -1;
    };
    struct Numbering {
        QString list;  // the abstract numbering whose counts its paragraphs count on
        std::array<ListFormat, 9> levels;
        std::array<bool, 9> restarts{};  // the levels whose start it overrides
    };
    std::map<QString, Numbering> numberings_;                // by numbering id
    std::map<QString, std::pair<int, int>> styleNumbering_;  // style id: numbering, level
};

// Adds a numbering of `levels` to `numberingXml`, made where it is null, its ids after those it
// holds; `linkedStyleIds` gives each level's linked style id. Answers the numbering's id.
int appendNumbering(QDomDocument& numberingXml, const std::vector<ListLevel>& levels,
                    const std::vector<QString>& linkedStyleIds);

}  // namespace tvdocx::detail
