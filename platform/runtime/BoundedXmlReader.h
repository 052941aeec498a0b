#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <optional>
#include <vector>

#include "XmlLimits.h"

namespace rt {

// A stream reader that holds a whole document to the bounds as it reads it. The bounds are
// counted on the reader's own tokens. The reader is given the document a piece at a time, so
// that the markup it stops in, for want of the next piece, is looked at before the reader
// finishes it: a document type declaration is refused where it starts, and a start tag with more
// attributes than the bound is refused before the reader compares them with each other. A
// comment, a CDATA section or a processing instruction, which the reader would read again from
// its start at every piece, is given whole once its end is found, with the rest of that piece.
// Names are read without namespace processing: a declaration is an attribute like any other.
class BoundedXmlReader {
public:
    explicit BoundedXmlReader(QByteArrayView xml);

    // The next token. At the first breach: Invalid, with breach() set, and nothing after it.
    QXmlStreamReader::TokenType readNext();
    bool atEnd() const { return breach_.has_value() || reader_.atEnd(); }
    const std::optional<XmlLimitBreach>& breach() const { return breach_; }
    // The reader, for what the current token holds and for its errors.
    const QXmlStreamReader& reader() const { return reader_; }

private:
    QXmlStreamReader::TokenType refuse(qint64 line, const QString& reason);
    QXmlStreamReader::TokenType admit(QXmlStreamReader::TokenType token);
    // Looks at the markup the reader stopped in; false when it breaks a bound.
    bool checkUnfinished();
    // Whether the text decoded so far still ends inside the comment, CDATA section or processing
    // instruction the reader stopped in.
    bool inOpenSection();
    qint64 lineAt(qsizetype offset) const;
    // Where the first '<' from `from` on stands; -1 where none has been given yet.
    qsizetype indexOfMark(qsizetype from) const;

    QByteArrayView xml_;
    QStringDecoder decoder_;
    QXmlStreamReader reader_;
    // What the reader has been given, decoded, from textStart_ on. Offsets count from the
    // document's start, as the reader's do.
    QString text_;
    qsizetype textStart_ = 0;
    qsizetype given_ = 0;     // how many bytes of the document the reader has been given
    qsizetype tokenEnd_ = 0;  // where the last token ended
    qint64 tokenLine_ = 1;
    // The unfinished markup looked at so far, kept from one piece to the next.
    qsizetype markupStart_ = -1;
    qsizetype lookedAt_ = 0;
    bool startTag_ = false;
    int equals_ = 0;
    char16_t quote_ = 0;
    QStringView closing_;  // what ends the section the reader stopped in; empty: none
    // The elements open, each with the namespace declarations it made.
    std::vector<int> declared_;
    int inScope_ = 0;
    std::optional<XmlLimitBreach> breach_;
};

}  // namespace rt
