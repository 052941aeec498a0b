#include "BoundedXmlReader.h"

#include <QStringConverter>
#include <algorithm>

namespace rt {

namespace {

// The size of the pieces the reader is given: large enough that the pieces cost nothing, small
// enough that the reader never does much work in markup that breaks a bound before it is seen.
constexpr qsizetype kPiece = 16 * 1024;

// The decoder that reads the document as the stream reader does: by its byte order mark or the
// shape of its first character, else by its declaration, else as UTF-8.
QStringDecoder decoderFor(QByteArrayView xml) {
    if (const std::optional<QStringConverter::Encoding> shape =
            QStringConverter::encodingForData(xml, u'<'))
        return QStringDecoder(*shape);
    QXmlStreamReader prolog(xml.first(std::min<qsizetype>(xml.size(), 1024)).toByteArray());
    prolog.setNamespaceProcessing(false);
    prolog.readNext();  // the declaration, where there is one, comes first
    const QByteArray declared = prolog.documentEncoding().toLatin1();
    return declared.isEmpty() ? QStringDecoder(QStringConverter::Utf8)
                              : QStringDecoder(declared.constData());
}

// The markup the reader reads again from its start at every piece, by how it opens and closes.
struct Section {
    QStringView opening;
    QStringView closing;
};
constexpr Section kSections[] = {
    {u"<!--", u"-->"},
    {u"<![CDATA[", u"]]>"},
    {u"<?", u"?>"},
};

}  // namespace

BoundedXmlReader::BoundedXmlReader(QByteArrayView xml) : xml_(xml), decoder_(decoderFor(xml)) {
    reader_.setNamespaceProcessing(false);
    // An encoding the reader knows and the decoder does not: the reader refuses the document
    // itself, at its start.
    if (!decoder_.isValid()) {
        reader_.addData(xml.toByteArray());
        given_ = xml.size();
    }
}

QXmlStreamReader::TokenType BoundedXmlReader::readNext() {
    while (!breach_) {
        const QXmlStreamReader::TokenType token = reader_.readNext();
        if (given_ < xml_.size() && token == QXmlStreamReader::Invalid &&
            reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (!checkUnfinished()) break;
            // Only the text from the last token on is looked at again.
            qsizetype keep = std::min(lookedAt_, std::max<qsizetype>(0, tokenEnd_ - 1));
            if (markupStart_ >= 0) keep = std::min(keep, markupStart_);
            keep = std::max(keep, textStart_);  // a section's text is let go as it is looked at
            text_.remove(0, keep - textStart_);
            textStart_ = keep;
            // The reader starts a comment, a CDATA section or a processing instruction again
            // from its beginning at every piece: it is given one whole, with what follows it
            // up to the end of the piece where it ends.
            const qsizetype from = given_;
            do {
                const QByteArrayView piece =
                    xml_.sliced(given_, std::min(kPiece, xml_.size() - given_));
                text_ += decoder_(piece);
                given_ += piece.size();
            } while (given_ < xml_.size() && inOpenSection());
            reader_.addData(xml_.sliced(from, given_ - from).toByteArray());
            continue;
        }
        if (token == QXmlStreamReader::EndDocument && given_ < xml_.size()) {
            // The root ended where a piece did: what follows it is read as the reader reads
            // what follows a root.
            QXmlStreamReader rest(QStringLiteral("<r/>") + decoder_(xml_.sliced(given_)));
            while (!rest.atEnd()) rest.readNext();
            given_ = xml_.size();
            if (rest.hasError()) {
                reader_.raiseError(rest.errorString());
                return QXmlStreamReader::Invalid;
            }
        }
        return admit(token);
    }
    return QXmlStreamReader::Invalid;
}

QXmlStreamReader::TokenType BoundedXmlReader::admit(QXmlStreamReader::TokenType token) {
    switch (token) {
        case QXmlStreamReader::DTD:
            return refuse(reader_.lineNumber(),
                          QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::EntityReference:
            return refuse(reader_.lineNumber(),
                          QStringLiteral("entity references are not accepted"));
        case QXmlStreamReader::StartElement: {
            const auto tagLine = [this] {
                return decoder_.isValid()
                           ? lineAt(indexOfMark(std::max<qsizetype>(0, tokenEnd_ - 1)))
                           : reader_.lineNumber();
            };
            if (declared_.size() >= size_t(kMaxXmlDepth)) return refuse(tagLine(), tooDeepReason());
            const QXmlStreamAttributes& attributes = reader_.attributes();
            if (attributes.size() > kMaxXmlAttributes)
                return refuse(tagLine(), QStringLiteral("an element has more than %1 attributes")
                                             .arg(kMaxXmlAttributes));
            int declarations = 0;
            for (const QXmlStreamAttribute& attribute : attributes)
                if (isNamespaceDeclaration(attribute.qualifiedName())) ++declarations;
            inScope_ += declarations;
            if (inScope_ > kMaxXmlNamespaces)
                return refuse(tagLine(),
                              QStringLiteral("more than %1 namespace declarations are in scope")
                                  .arg(kMaxXmlNamespaces));
            declared_.push_back(declarations);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!declared_.empty()) {
                inScope_ -= declared_.back();
                declared_.pop_back();
            }
            break;
        default:
            break;
    }
    tokenEnd_ = reader_.characterOffset();
    tokenLine_ = reader_.lineNumber();
    markupStart_ = -1;
    closing_ = {};
    // A text's token ends past the '<' that ends it; a document without a declaration starts
    // with the reader already into its first markup.
    const bool undeclared =
        token == QXmlStreamReader::StartDocument && reader_.documentVersion().isEmpty();
    lookedAt_ = undeclared ? 0 : std::max<qsizetype>(0, tokenEnd_ - 1);
    return token;
}

bool BoundedXmlReader::checkUnfinished() {
    if (markupStart_ < 0) {
        // What the reader holds past its last token is text, then the markup it stopped in.
        const qsizetype start = indexOfMark(lookedAt_);
        if (start < 0) {
            lookedAt_ = std::max(lookedAt_, textStart_ + text_.size());
            return true;
        }
        static constexpr QStringView kDoctype = u"<!DOCTYPE";
        const QStringView markup = QStringView(text_).sliced(start - textStart_);
        if (markup.size() < kDoctype.size() && kDoctype.startsWith(markup)) {
            lookedAt_ = start;  // too little of it yet to tell
            return true;
        }
        if (markup.startsWith(kDoctype)) {
            refuse(lineAt(start), QStringLiteral("document type declarations are not accepted"));
            return false;
        }
        markupStart_ = start;
        lookedAt_ = start + 1;
        startTag_ =
            markup.size() > 1 && markup[1] != u'/' && markup[1] != u'!' && markup[1] != u'?';
        equals_ = 0;
        quote_ = 0;
    }
    if (!startTag_) {
        if (closing_.isEmpty()) {
            const QStringView markup = QStringView(text_).sliced(markupStart_ - textStart_);
            for (const Section& section : kSections) {
                if (markup.startsWith(section.opening)) {
                    closing_ = section.closing;
                    lookedAt_ = markupStart_ + section.opening.size();
                }
            }
        }
        return true;
    }
    // In a start tag, an equals sign outside a quoted value is an attribute's.
    const QChar* const data = text_.constData() - textStart_;
    qsizetype i = lookedAt_;
    for (const qsizetype end = textStart_ + text_.size(); i < end; ++i) {
        const char16_t c = data[i].unicode();
        if (quote_) {
            if (c == quote_) quote_ = 0;
        } else if (c == u'"' || c == u'\'') {
            quote_ = c;
        } else if (c == u'=') {
            if (++equals_ > kMaxXmlAttributes) {
                refuse(lineAt(markupStart_),
                       QStringLiteral("an element has more than %1 attributes")
                           .arg(kMaxXmlAttributes));
                return false;
            }
        } else if (c == u'>') {
            startTag_ = false;
            break;
        }
    }
    lookedAt_ = i;
    return true;
}

bool BoundedXmlReader::inOpenSection() {
    if (closing_.isEmpty()) return false;
    const qsizetype at = text_.indexOf(closing_, lookedAt_ - textStart_);
    if (at >= 0) {
        lookedAt_ = textStart_ + at + closing_.size();
        return false;
    }
    // A closing split between two pieces is found whole in the next; the text before it is
    // needed no more, but for the character before the section's end.
    lookedAt_ = std::max(lookedAt_, textStart_ + text_.size() - (closing_.size() - 1));
    const qsizetype keep = std::max(textStart_, lookedAt_ - 1);
    text_.remove(0, keep - textStart_);
    textStart_ = keep;
    return true;
}

qint64 BoundedXmlReader::lineAt(qsizetype offset) const {
    if (offset <= tokenEnd_) return tokenLine_;
    return tokenLine_ +
           QStringView(text_).sliced(tokenEnd_ - textStart_, offset - tokenEnd_).count(u'\n');
}

qsizetype BoundedXmlReader::indexOfMark(qsizetype from) const {
    const qsizetype at = text_.indexOf(u'<', from - textStart_);
    return at < 0 ? at : textStart_ + at;
}

QXmlStreamReader::TokenType BoundedXmlReader::refuse(qint64 line, const QString& reason) {
    breach_ = XmlLimitBreach{line, reason};
    return QXmlStreamReader::Invalid;
}

}  // namespace rt
