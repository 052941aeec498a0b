/*
 * Turns the list numbering of a word-processing document into the text each paragraph shows, and
 * adds new list definitions to numbering markup. formattedNumber renders one count in a named
 * number format, drawing on helpers for English words, other digit scripts, CJK ideographs and
 * Hebrew letters. The ListNumbering constructor reads the numbering and styles markup once into
 * maps: the levels of each abstract list, each numbering with its overrides, and the numbering
 * each style reaches through its base styles. Both number overloads settle which numbering and
 * level apply, then counted advances the counts kept in a ListCounts, so the numbers follow the
 * order in which paragraphs are passed. appendNumbering writes one abstract numbering and one
 * numbering that names it, and returns the new numbering id.
 */
#include "ListNumbering.h"

#include <algorithm>
#include <functional>

#include "DocxMarkup.h"

namespace tvdocx::detail {

namespace {

// Numbers in words, as a word processor writes them in English: "One", "First".
QString numberInWords(int n, bool ordinal) {
    // Indexed directly by any value below twenty.
    static constexpr std::array<const char*, 20> kOnes{
        "zero",     "one",     "two",     "three",     "four",     "five",    "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    // Indexed by the tens digit; the first two stay empty because values below twenty come from
    // kOnes.
    static constexpr std::array<const char*, 10> kTens{
        "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    // Last words whose ordinal is neither the word plus "th" nor a final "y" turned into "ieth".
    static constexpr std::array<std::pair<const char*, const char*>, 7> kOrdinal{
        {{"one", "first"},
         {"two", "second"},
         {"three", "third"},
         {"five", "fifth"},
         {"eight", "eighth"},
         {"nine", "ninth"},
         {"twelve", "twelfth"}}};
    // A std::function so the lambda can call itself; 1234 gives "one thousand two hundred
    // thirty-four". Only values below a million reach it, so the thousands part is always below a
    // thousand.
    std::function<QString(int)> words = [&](int v) -> QString {
        if (v < 20) return QLatin1String(kOnes[std::size_t(v)]);
        if (v < 100)
            return QLatin1String(kTens[std::size_t(v / 10)]) +
                   (v % 10 ? u'-' + words(v % 10) : QString());
        if (v < 1000)
            return words(v / 100) + QStringLiteral(" hundred") +
                   (v % 100 ? QStringLiteral(" ") + words(v % 100) : QString());
        return words(v / 1000) + QStringLiteral(" thousand") +
               (v % 1000 ? QStringLiteral(" ") + words(v % 1000) : QString());
    };
    QString text = words(n);
    if (ordinal) {
        // Start of the last word, just past the last space or hyphen, or 0 when there is neither:
        // "twenty-one" gives 7, so "one" becomes "first" and the text "twenty-first".
        const qsizetype from = std::max(text.lastIndexOf(u' '), text.lastIndexOf(u'-')) + 1;
        QString last = text.mid(from);
        const auto special = std::find_if(kOrdinal.begin(), kOrdinal.end(), [&](const auto& pair) {
            return last == QLatin1String(pair.first);
        });
        if (special != kOrdinal.end())
            last = QLatin1String(special->second);
        else if (last.endsWith(u'y'))
            last = last.chopped(1) + QStringLiteral("ieth");
        else
            last += QStringLiteral("th");
        text = text.left(from) + last;
    }
    // Only the first letter of the whole text is raised: "Twenty-first". The text is never empty,
    // since every branch of words yields at least one word.
    text[0] = text[0].toUpper();
    return text;
}

// Each digit of a number as the digit of a script whose zero is `zero`.
QString digitsFrom(int n, char16_t zero) {
    // Each ASCII digit is moved by its offset from '0': 42 with the full-width zero gives "４２".
    QString text = QString::number(n);
    for (QChar& c : text) c = QChar(char16_t(zero + (c.unicode() - u'0')));
    return text;
}

// A number counted in CJK ideographs: 十一, 二十, 一百.
QString ideographCounting(int n) {
    // The zero ideograph at index 0, then one to nine at their own values.
    static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
    // Zero and negative numbers show only the zero ideograph.
    if (n <= 0) return QString(QChar(kDigits[0]));
    QString text;
    const std::array<std::pair<int, char16_t>, 3> units{{{1000, u'千'}, {100, u'百'}, {10, u'十'}}};
    for (auto [value, unit] : units) {
        // The digit at this place: 21 gives 二十一, 15 gives 十五 through the rule below, and 110 gives
        // 一百一十 because the one before ten is dropped only below twenty.
        const int digit = n / value % 10;
        if (digit == 0) continue;
        // Ten to nineteen are written without the one.
        if (!(value == 10 && digit == 1 && n < 20)) text += QChar(kDigits[digit]);
        text += QChar(unit);
    }
    if (n % 10) text += QChar(kDigits[n % 10]);
    // The units stop at thousands, so from ten thousand on the number stands in ASCII digits.
    return n >= 10000 ? QString::number(n) : text;
}

// A number in Hebrew letters, by their values (gematria): א, י, יא, טו for fifteen.
QString hebrewNumber(int n) {
    // Letter values from highest to lowest, taken greedily.
    static constexpr std::array<std::pair<int, char16_t>, 22> kLetters{
        {{400, u'ת'}, {300, u'ש'}, {200, u'ר'}, {100, u'ק'}, {90, u'צ'}, {80, u'פ'},
         {70, u'ע'},  {60, u'ס'},  {50, u'נ'},  {40, u'מ'},  {30, u'ל'}, {20, u'כ'},
         {10, u'י'},  {9, u'ט'},   {8, u'ח'},   {7, u'ז'},   {6, u'ו'},  {5, u'ה'},
         {4, u'ד'},   {3, u'ג'},   {2, u'ב'},   {1, u'א'}}};
    QString text;
    int rest = n;
    // Four hundred is the highest letter and repeats for larger values: 800 gives תת.
    while (rest >= 400) {
        text += QChar(u'ת');
        rest -= 400;
    }
    // Fifteen and sixteen are written as nine and six, nine and seven.
    if (rest % 100 == 15 || rest % 100 == 16) {
        // Only the hundreds are written here: 315 adds ש and leaves 15, which the two letters
        // below finish.
        for (auto [value, letter] : kLetters)
            for (; rest - rest % 100 >= value && value >= 100; rest -= value) text += QChar(letter);
        text += QChar(u'ט');
        text += QChar(rest == 15 ? u'ו' : u'ז');
        return text;
    }
    // Greedy from the highest letter: 11 gives יא, 123 gives קכג.
    for (auto [value, letter] : kLetters)
        for (; rest >= value; rest -= value) text += QChar(letter);
    return text;
}

}  // namespace

// Formats are compared in turn; nothing is returned for a format not handled here and for letters,
// words or Hebrew out of their range, which makes counted give an empty number.
std::optional<QString> formattedNumber(int n, const QString& format) {
    if (format == QLatin1String("decimal") || format == QLatin1String("decimalHalfWidth"))
        return QString::number(n);
    // Roman numerals have no zero: it stands as a digit.
    if ((format == QLatin1String("upperRoman") || format == QLatin1String("lowerRoman")) && n == 0)
        return QStringLiteral("0");
    // Greedy over values with their subtractive pairs: 1994 gives M, CM, XC, IV, so "MCMXCIV".
    if (format == QLatin1String("upperRoman") || format == QLatin1String("lowerRoman")) {
        static constexpr std::array<std::pair<int, const char*>, 13> kRoman{{{1000, "M"},
                                                                             {900, "CM"},
                                                                             {500, "D"},
                                                                             {400, "CD"},
                                                                             {100, "C"},
                                                                             {90, "XC"},
                                                                             {50, "L"},
                                                                             {40, "XL"},
                                                                             {10, "X"},
                                                                             {9, "IX"},
                                                                             {5, "V"},
                                                                             {4, "IV"},
                                                                             {1, "I"}}};
        QString roman;
        for (auto [value, digits] : kRoman)
            for (; n >= value; n -= value) roman += QLatin1String(digits);
        return format == QLatin1String("lowerRoman") ? roman.toLower() : roman;
    }
    // 28 gives (27 % 26) = 1, so the letter B, repeated 27 / 26 + 1 = 2 times: "BB".
    if ((format == QLatin1String("upperLetter") || format == QLatin1String("lowerLetter")) &&
        n > 0) {
        // A, B ... Z, AA, BB ...
        const QChar letter(
            char16_t((format == QLatin1String("upperLetter") ? u'A' : u'a') + (n - 1) % 26));
        return QString((n - 1) / 26 + 1, letter);
    }
    // Pads to two digits only: 7 gives "07", 12 stays "12".
    if (format == QLatin1String("decimalZero")) return QString::number(n).rightJustified(2, u'0');
    // An empty text, not nothing, so a bullet level keeps the rest of its level text.
    if (format == QLatin1String("none") || format == QLatin1String("bullet")) return QString();
    if (format == QLatin1String("ordinal")) {
        // Eleven to thirteen take "th" whatever their last digit: 112 gives "112th", 22 gives
        // "22nd".
        const int tens = n % 100, ones = n % 10;
        const char* suffix = tens >= 11 && tens <= 13 ? "th"
                             : ones == 1              ? "st"
                             : ones == 2              ? "nd"
                             : ones == 3              ? "rd"
                                                      : "th";
        return QString::number(n) + QLatin1String(suffix);
    }
    // Below a million, as numberInWords handles a thousands part only below a thousand.
    if ((format == QLatin1String("cardinalText") || format == QLatin1String("ordinalText")) &&
        n > 0 && n < 1000000)
        return numberInWords(n, format == QLatin1String("ordinalText"));
    if (format == QLatin1String("decimalFullWidth") || format == QLatin1String("decimalFullWidth2"))
        return digitsFrom(n, u'０');
    // Enclosed numbers go up to twenty; past them the number stands as it is.
    const std::array<std::pair<const char*, char16_t>, 3> enclosed{
        {{"decimalEnclosedCircle", u'①'},
         {"decimalEnclosedFullstop", u'⒈'},
         {"decimalEnclosedParen", u'⑴'}}};
    // The enclosed forms of one to twenty are consecutive code points, so 3 is the code point for
    // one plus 2.
    for (auto [name, one] : enclosed)
        if (format == QLatin1String(name))
            return n >= 1 && n <= 20 ? QString(QChar(char16_t(one + n - 1))) : QString::number(n);
    if (format == QLatin1String("chineseCounting") || format == QLatin1String("japaneseCounting") ||
        format == QLatin1String("chineseCountingThousand"))
        return ideographCounting(n);
    // Each decimal digit becomes its ideograph with no place units: 105 gives 一〇五.
    if (format == QLatin1String("ideographDigital")) {
        static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
        QString text = QString::number(n);
        for (QChar& c : text) c = QChar(kDigits[c.unicode() - u'0']);
        return text;
    }
    // Hebrew letters have no zero, so only positive numbers are written.
    if (format == QLatin1String("hebrew1") && n > 0) return hebrewNumber(n);
    return std::nullopt;
}

namespace {

// The integer in w:val of the first child named `tag`, or `otherwise` when that child or its value
// is missing or not an integer.
int valueOf(const QDomElement& parent, const char* tag, int otherwise) {
    const QDomElement e = parent.firstChildElement(QLatin1String(tag));
    bool ok = false;
    const int value = e.attribute(QStringLiteral("w:val")).toInt(&ok);
    return ok ? value : otherwise;
}

}  // namespace

// Reads every abstract numbering and numbering first, then the styles, and only then resolves
// numbering style links and level overrides, because those lookups need both maps complete.
ListNumbering::ListNumbering(const QDomDocument& numberingXml, const QDomDocument& stylesXml) {
    // Missing parts take defaults: start 1, decimal format, an empty level text, and restartAfter
    // -1 when no w:lvlRestart is given.
    const auto levelOf = [](const QDomElement& lvl) {
        const QDomElement legal = lvl.firstChildElement(QStringLiteral("w:isLgl"));
        return ListFormat{
            valueOf(lvl, "w:start", 1),
            lvl.firstChildElement(QStringLiteral("w:numFmt"))
                .attribute(QStringLiteral("w:val"), QStringLiteral("decimal")),
            lvl.firstChildElement(QStringLiteral("w:lvlText")).attribute(QStringLiteral("w:val")),
            !legal.isNull() && isOn(legal), valueOf(lvl, "w:lvlRestart", -1)};
    };
    // Nine levels, 0 to 8; a level the markup does not define keeps a default ListFormat.
    std::map<QString, std::array<ListFormat, 9>> abstractLevels;  // by abstract id
    std::map<QString, QString> styleLinks;      // abstract id: the numbering style it takes
    std::map<QString, QDomElement> numberings;  // by numbering id
    const QDomElement root = numberingXml.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("w:abstractNum")) {
            const QString id = e.attribute(QStringLiteral("w:abstractNumId"));
            // A repeated abstract id adds to the same entry, its later levels overwriting the
            // earlier ones.
            auto& levels = abstractLevels[id];
            for (QDomElement lvl = e.firstChildElement(QStringLiteral("w:lvl")); !lvl.isNull();
                 lvl = lvl.nextSiblingElement(QStringLiteral("w:lvl"))) {
                const int at = lvl.attribute(QStringLiteral("w:ilvl")).toInt();
                // Levels outside 0 to 8 are dropped.
                if (at >= 0 && at <= 8) levels[std::size_t(at)] = levelOf(lvl);
            }
            // Empty when the abstract numbering links to no numbering style.
            styleLinks[id] = e.firstChildElement(QStringLiteral("w:numStyleLink"))
                                 .attribute(QStringLiteral("w:val"));
        } else if (e.tagName() == QLatin1String("w:num")) {
            // A repeated numbering id keeps the last element.
            numberings[e.attribute(QStringLiteral("w:numId"))] = e;
        }
    }
    // A style's numbering, its own or that of the style it is based on.
    std::map<QString, std::pair<QDomElement, QString>> styles;  // id: numbering, base
    const QDomElement styleRoot = stylesXml.documentElement();
    for (QDomElement st = styleRoot.firstChildElement(QStringLiteral("w:style")); !st.isNull();
         st = st.nextSiblingElement(QStringLiteral("w:style")))
        styles[st.attribute(QStringLiteral("w:styleId"))] = {
            st.firstChildElement(QStringLiteral("w:pPr"))
                .firstChildElement(QStringLiteral("w:numPr")),
            st.firstChildElement(QStringLiteral("w:basedOn")).attribute(QStringLiteral("w:val"))};
    // Walks each style up its w:basedOn chain, at most 16 steps so a cycle of styles ends; the
    // first style with w:numPr gives the numbering, a missing id or level reading as 0.
    for (const auto& [id, entry] : styles) {
        auto at = styles.find(id);
        for (int depth = 0; at != styles.end() && depth < 16;
             ++depth, at = styles.find(at->second.second)) {
            const QDomElement numPr = at->second.first;
            if (numPr.isNull()) continue;
            styleNumbering_[id] = {valueOf(numPr, "w:numId", 0), valueOf(numPr, "w:ilvl", 0)};
            break;
        }
    }
    const auto abstractOf = [&](const QString& numberingId) {
        const auto found = numberings.find(numberingId);
        return found == numberings.end()
                   ? QString()
                   : found->second.firstChildElement(QStringLiteral("w:abstractNumId"))
                         .attribute(QStringLiteral("w:val"));
    };
    for (const auto& [id, num] : numberings) {
        // A list reached through a numbering style takes the levels of the style's numbering.
        QString abstract = abstractOf(id);
        // An abstract numbering linked to a numbering style takes the abstract numbering behind
        // that style's numbering, followed for at most four links. operator[] gives an empty link
        // for an unknown id, which ends the walk.
        for (int depth = 0; depth < 4; ++depth) {
            const QString link = styleLinks[abstract];
            const auto style = styleNumbering_.find(link);
            if (link.isEmpty() || style == styleNumbering_.end()) break;
            abstract = abstractOf(QString::number(style->second.first));
        }
        const auto levels = abstractLevels.find(abstract);
        // A numbering whose abstract numbering is unknown is left out, so counted gives no number
        // for it.
        if (levels == abstractLevels.end()) continue;
        Numbering& numbering = numberings_[id];
        // Numberings sharing an abstract numbering share its counts in ListCounts, as counted keys
        // them by this id.
        numbering.list = abstract;
        numbering.levels = levels->second;
        // A numbering may override a level, its format or its start: its paragraphs count on
        // the list of the abstract numbering, at an overridden start counted again from there.
        for (QDomElement o = num.firstChildElement(QStringLiteral("w:lvlOverride")); !o.isNull();
             o = o.nextSiblingElement(QStringLiteral("w:lvlOverride"))) {
            const int at = o.attribute(QStringLiteral("w:ilvl")).toInt();
            if (at < 0 || at > 8) continue;
            ListFormat& format = numbering.levels[std::size_t(at)];
            const QDomElement lvl = o.firstChildElement(QStringLiteral("w:lvl"));
            if (!lvl.isNull()) format = levelOf(lvl);
            const int start = valueOf(o, "w:startOverride", -1);
            // Only a start override marks the level to restart; a replaced w:lvl alone keeps
            // counting on.
            if (start >= 0) {
                format.start = start;
                numbering.restarts[std::size_t(at)] = true;
            }
        }
    }
}

// A paragraph with numbering id 0 but a style with numbering takes both the style's numbering and
// its level, whatever level was passed.
QString ListNumbering::number(int numberingId, int level, const QString& styleId,
                              ListCounts& state) const {
    if (numberingId == 0 && !styleId.isEmpty())
        if (const auto own = styleNumbering_.find(styleId); own != styleNumbering_.end())
            std::tie(numberingId, level) = own->second;
    return counted(numberingId, level, state);
}

QString ListNumbering::counted(int numberingId, int level, ListCounts& state) const {
    // Ids and levels outside what the constructor keeps give no number.
    if (numberingId <= 0 || level < 0 || level > 8) return {};
    const auto numbering = numberings_.find(QString::number(numberingId));
    if (numbering == numberings_.end()) return {};
    // Counts are kept per abstract list and created empty on first use.
    std::array<std::optional<int>, 9>& counts = state.counts[numbering->second.list];
    const std::array<ListFormat, 9>& lvl = numbering->second.levels;
    const std::size_t at = std::size_t(level);
    // The restart applies once per numbering and level in `state`: emplace fails on later calls,
    // so the first paragraph goes back to the start and the rest count on from it.
    const bool restart =
        numbering->second.restarts[at] && state.restarted.emplace(numberingId, level).second;
    // The first count, or a restart, takes the level's start; else one more: start 1 over three
    // paragraphs gives 1, 2, 3.
    counts[at] = !counts[at] || restart ? lvl[at].start : *counts[at] + 1;
    // A deeper level starts again after any higher level, or after the levels up to the one
    // its restart names (1 to 9; 0: never).
    for (std::size_t deeper = at + 1; deeper < counts.size(); ++deeper) {
        const int after = lvl[deeper].restartAfter;
        // With restartAfter 1 on level index 2, a count at index 0 resets it but one at index 1
        // does not; -1 resets after any higher level, 0 never does.
        if (after < 0 || int(at) < after) counts[deeper].reset();
    }
    QString text = lvl[at].text;
    const bool legal = lvl[at].legal;
    // Each "%k" is replaced with the count of level k-1, in that level's format; a level not yet
    // counted shows its start. "%1.%2." with counts 2 and 3 gives "2.3.".
    for (int k = 9; k >= 1; --k) {
        const QString mark = QStringLiteral("%") + QString::number(k);
        if (!text.contains(mark)) continue;
        const std::size_t shownAt = std::size_t(k - 1);
        const int n = counts[shownAt].value_or(lvl[shownAt].start);
        // A level in legal form shows every level of its text as a decimal number.
        const std::optional<QString> shown =
            formattedNumber(n, legal ? QStringLiteral("decimal") : lvl[shownAt].format);
        // A format formattedNumber cannot render leaves the whole number empty.
        if (!shown) return {};
        text.replace(mark, *shown);
    }
    return text.trimmed();
}

// A paragraph's own w:numPr comes first; without it the paragraph takes its style's numbering, if
// any.
QString ListNumbering::number(const QDomElement& paragraph, ListCounts& state) const {
    const QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    const QDomElement numPr = pPr.firstChildElement(QStringLiteral("w:numPr"));
    const QString styleId =
        pPr.firstChildElement(QStringLiteral("w:pStyle")).attribute(QStringLiteral("w:val"));
    const auto style = styleId.isEmpty() ? styleNumbering_.end() : styleNumbering_.find(styleId);
    const bool styled = style != styleNumbering_.end();
    if (numPr.isNull())
        return styled ? counted(style->second.first, style->second.second, state) : QString();
    const int id = valueOf(numPr, "w:numId", -1);
    // An explicit numbering id 0 removes numbering even when the style gives some.
    if (id == 0) return {};  // numbering taken off
    // The paragraph may give its level alone, its list coming from its style, or its list
    // alone, at the level its style gives that list, else the first.
    const int level = valueOf(numPr, "w:ilvl", -1);
    // With numbering id 5 alone and a style giving list 5 at level 2, the level is 2; were the
    // style's list 3, the level would be 0. Neither an id nor a style gives list 0, which counted
    // refuses.
    const int list = id > 0 ? id : styled ? style->second.first : 0;
    const bool styleLevel = styled && style->second.first == list;
    return counted(list, level >= 0 ? level : styleLevel ? style->second.second : 0, state);
}

// Level i of `levels` becomes w:ilvl i; linkedStyleIds is read at the same index, and only for
// levels with a linked style, so it needs an entry for each of those.
int appendNumbering(QDomDocument& numberingXml, const std::vector<ListLevel>& levels,
                    const std::vector<QString>& linkedStyleIds) {
    // An empty document gets a w:numbering root first.
    if (numberingXml.isNull()) newRoot(numberingXml, QStringLiteral("w:numbering"));
    QDomElement root = numberingXml.documentElement();
    // Ids follow those that a template's numbering uses already.
    int abstractId = 0, id = 1;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("w:abstractNum"))
            abstractId =
                std::max(abstractId, e.attribute(QStringLiteral("w:abstractNumId")).toInt() + 1);
        if (e.tagName() == QLatin1String("w:num"))
            id = std::max(id, e.attribute(QStringLiteral("w:numId")).toInt() + 1);
    }
    // Every abstract numbering stands before the first numbering that names one.
    QDomElement abstract = numberingXml.createElement(QStringLiteral("w:abstractNum"));
    const QDomElement firstNum = root.firstChildElement(QStringLiteral("w:num"));
    if (firstNum.isNull())
        root.appendChild(abstract);
    else
        root.insertBefore(abstract, firstNum);
    abstract.setAttribute(QStringLiteral("w:abstractNumId"), abstractId);
    appendValue(abstract, QStringLiteral("w:multiLevelType"), QStringLiteral("multilevel"));
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const ListLevel& l = levels[level];
        QDomElement lvl = appendElement(abstract, QStringLiteral("w:lvl"));
        lvl.setAttribute(QStringLiteral("w:ilvl"), int(level));
        appendValue(lvl, QStringLiteral("w:start"), QString::number(l.startAt));
        appendValue(lvl, QStringLiteral("w:numFmt"), l.numberStyle);
        if (!l.linkedStyle.isEmpty())
            appendValue(lvl, QStringLiteral("w:pStyle"), linkedStyleIds[level]);
        appendValue(lvl, QStringLiteral("w:lvlText"), l.numberFormat);
        appendValue(lvl, QStringLiteral("w:lvlJc"), QStringLiteral("left"));
        QDomElement pPr = appendElement(lvl, QStringLiteral("w:pPr"));
        // The tab after the number stops at the text position, where the left indent also begins.
        appendValue(appendElement(pPr, QStringLiteral("w:tabs")), QStringLiteral("w:tab"),
                    QStringLiteral("num"))
            .setAttribute(QStringLiteral("w:pos"), twips(l.textPositionPt));
        QDomElement ind = appendElement(pPr, QStringLiteral("w:ind"));
        ind.setAttribute(QStringLiteral("w:left"), twips(l.textPositionPt));
        // The number hangs back by the gap from the number position to the text position, never
        // negative: text at 36 pt and number at 18 pt hang 18 pt.
        ind.setAttribute(QStringLiteral("w:hanging"),
                         twips(std::max(0.0, l.textPositionPt - l.numberPositionPt)));
    }
    QDomElement num = appendElement(root, QStringLiteral("w:num"));
    num.setAttribute(QStringLiteral("w:numId"), id);
    appendValue(num, QStringLiteral("w:abstractNumId"), QString::number(abstractId));
    // The id of the new numbering, for paragraphs to name in w:numId.
    return id;
}

}  // namespace tvdocx::detail
