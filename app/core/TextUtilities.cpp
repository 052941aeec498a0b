#include "TextUtilities.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "tvTypes.h"

namespace tav::core {

QString GetDelimitedField(const QString& text, const QString& delimiter, qsizetype n) {
    if (n < 1 || delimiter.isEmpty()) return QString();
    qsizetype start = 0;
    for (qsizetype field = 1; field < n; ++field) {
        const qsizetype found = text.indexOf(delimiter, start, Qt::CaseSensitive);
        if (found < 0) return QString();
        start = found + delimiter.size();
    }
    const qsizetype end = text.indexOf(delimiter, start, Qt::CaseSensitive);
    return text.mid(start, end < 0 ? -1 : end - start);
}

void ReplaceText(QString& text, const QString& find, const QString& replacement) {
    // QString::replace has the same left-to-right, non-overlapping semantics, but inserts the
    // replacement between every character when `find` is empty.
    if (find.isEmpty()) return;
    text.replace(find, replacement, Qt::CaseSensitive);
}

QString reportFileName(const QString& reportPath) { return tvFileName(reportPath); }

QString reportStem(const QString& fileName) {
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

QString leftWholeCharacters(const QString& text, qsizetype length) {
    if (length >= text.size()) return text;
    if (length <= 0) return QString(QLatin1String(""));
    // Whether a cut at `length` falls between two characters depends on the text before it and
    // on the code point at it (two code units at most): the text after that is never read, so a
    // long text costs no more than its kept part.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(),
                               std::min(text.size(), length + 2));
    finder.setPosition(length);
    qsizetype cut = finder.isAtBoundary() ? length : finder.toPreviousBoundary();
    if (cut <= 0) {
        // One character longer than the whole limit: its code points are all that can be kept.
        cut = length;
        if (text[cut - 1].isHighSurrogate()) --cut;
    }
    return text.left(cut);
}

namespace {

// The control characters with a name of their own.
constexpr struct {
    char16_t character;
    const char* shown;
} kNamedControls[] = {{u'\0', "\\0"}, {u'\t', "\\t"}, {u'\n', "\\n"}, {u'\r', "\\r"}};

// C0, DEL and C1: a terminal acts on the C1 codes too (NEL breaks the line, CSI starts a command).
bool isControl(QChar c) {
    const char16_t code = c.unicode();
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

QString withVisibleControls(const QString& text) {
    if (std::none_of(text.begin(), text.end(), isControl)) return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!isControl(c)) {
            shown += c;
            continue;
        }
        const auto named = std::find_if(std::begin(kNamedControls), std::end(kNamedControls),
                                        [c](const auto& n) { return n.character == c.unicode(); });
        shown += named != std::end(kNamedControls)
                     ? QString::fromLatin1(named->shown)
                     : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

}  // namespace tav::core
