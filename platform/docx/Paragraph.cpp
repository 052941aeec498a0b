/*
 * Each operation adds to one of two kinds of paragraph: a shared block that holds the paragraph as
 * markup text (its runs and their shown text) until the body writes it out, or a DOM element that
 * is changed in its tree at once. Every public call checks that the document has not failed and
 * the paragraph is not written out. A problem fails the Document instead of throwing, and each
 * call returns the paragraph so calls can be chained. The three picture overloads each read or
 * encode their bytes, then hand them to placePicture, which stores the image with the document and
 * appends one inline drawing run.
 */
#include "Paragraph.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "DocxDocument.h"
#include "DocxMarkup.h"
#include "PngImage.h"
#include "XmlText.h"

namespace tvdocx {

using namespace detail;

// Finds the paragraph's w:pPr, or makes one as its very first child, since paragraph properties
// must lead the paragraph's content.
QDomElement Paragraph::properties() {
    QDomElement pPr = element_.firstChildElement(QStringLiteral("w:pPr"));
    if (pPr.isNull())
        pPr = element_
                  .insertBefore(element_.ownerDocument().createElement(QStringLiteral("w:pPr")),
                                element_.firstChild())
                  .toElement();
    return pPr;
}

Paragraph::Paragraph(Document* document, std::shared_ptr<detail::TextParagraph> block)
    : document_(document), block_(std::move(block)) {}

// For a block, "written out" is its own flag. For an element, a paragraph no longer attached to a
// parent counts as written out.
bool Paragraph::appendRuns(const QString& runs, const QString& shownText) {
    if (document_->failed()) return false;
    if (block_ ? block_->written : element_.parentNode().isNull()) {
        document_->fail(QLatin1String(kWrittenOut));
        return false;
    }
    if (block_) {
        block_->runs += runs;
        block_->shown += shownText;
        return true;
    }
    // The nodes are made in the paragraph's own tree, under a holder that joins the paragraph
    // only once all the markup has been read: markup that is not well formed changes nothing.
    // Without namespace processing the names keep their prefixes, as this builder writes them.
    QDomDocument owner = element_.ownerDocument();
    const QDomElement holder = owner.createElement(QStringLiteral("f"));
    QDomElement at = holder;
    // The wrapper gives the fragment a single root, so markup holding several sibling runs still
    // parses.
    QXmlStreamReader reader(QStringLiteral("<f>") + runs + QStringLiteral("</f>"));
    reader.setNamespaceProcessing(false);
    for (int depth = 0; !reader.atEnd();) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Depth counts open elements. The wrapper's own start (depth 0 to 1) and its end (back to
        // 0) make no node, so only the fragment's elements are copied. For example,
        // "<w:r><w:t>a</w:t></w:r>" makes w:r under the holder, w:t under w:r, and the text "a"
        // under w:t.
        if (token == QXmlStreamReader::StartElement && depth++ > 0) {
            QDomElement e = owner.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            at = at.appendChild(e).toElement();
        } else if (token == QXmlStreamReader::EndElement && --depth > 0) {
            at = at.parentNode().toElement();
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            at.appendChild(owner.createTextNode(reader.text().toString()));
        }
    }
    if (reader.hasError()) {
        document_->fail(QStringLiteral("a run's markup is not well formed"));
        return false;
    }
    while (holder.hasChildNodes()) element_.appendChild(holder.firstChild());
    return true;
}

// Returns the paragraph, so a failing call can end with return failed(...).
Paragraph& Paragraph::failed(const QString& reason) {
    document_->fail(reason);
    return *this;
}

bool Paragraph::canHoldPicture() {
    if (document_->failed()) return false;
    if (inBody()) return true;
    document_->fail(QStringLiteral("pictures go in the body of the document"));
    return false;
}

bool Paragraph::inBody() const {
    // An element paragraph is in the body only when its tree is the document's main part.
    return block_ ? block_->inBody : element_.ownerDocument() == document_->documentXml_;
}

// A live block takes the run markup straight into its text, with no parsing. Otherwise appendRuns
// parses the run, or fails the document if the paragraph is written out.
Paragraph& Paragraph::text(const QString& text, const RunFormat& format) {
    if (block_ && !block_->written && !document_->failed()) {
        // Room for the usual run at once: grown piece by piece it would move several times.
        if (block_->runs.isEmpty()) block_->runs.reserve(text.size() + 160);
        appendTextRun(block_->runs, text, format);
        block_->shown += text;
        return *this;
    }
    appendRuns(textRunMarkup(text, format), text);
    return *this;
}

Paragraph& Paragraph::tab() {
    appendRuns(runMarkup(QStringLiteral("<w:tab/>")), QStringLiteral("\t"));
    return *this;
}

Paragraph& Paragraph::pageBreak() {
    appendRuns(runMarkup(QStringLiteral("<w:br w:type=\"page\"/>")));
    return *this;
}

Paragraph& Paragraph::field(const QString& code, const QString& shownText,
                            const RunFormat& format) {
    // The field is written as begin, the escaped code, separate, an optional shown result, then
    // end.
    QString runs = fieldCharMarkup("begin", format) +
                   runMarkup(QStringLiteral("<w:instrText xml:space=\"preserve\">") +
                                 escaped(code) + QStringLiteral("</w:instrText>"),
                             format) +
                   fieldCharMarkup("separate", format);
    if (!shownText.isEmpty()) runs += textRunMarkup(shownText, format);
    // The code is recorded only for a block, and only when the runs were appended.
    if (appendRuns(runs + fieldCharMarkup("end", format), shownText) && block_)
        block_->fieldCodes.append(code);
    return *this;
}

Paragraph& Paragraph::picture(const QString& filePath) {
    if (!canHoldPicture()) return *this;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("picture cannot be read: ") + filePath);
    const QByteArray data = file.readAll();
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // The format comes from the bytes, not the file name. The picture must both decode and be one
    // of kImageTypes.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    const auto type = std::find_if(kImageTypes.begin(), kImageTypes.end(),
                                   [&](const ImageType& t) { return format == t.format; });
    if (image.isNull() || type == kImageTypes.end())
        return failed(QStringLiteral("not a picture that a document can hold: ") + filePath);
    // A box of 0 by 0 sets no limit, so a file's picture keeps its own printed size.
    return placePicture(data, QLatin1String(type->extension), image.size(), image.dotsPerMeterX(),
                        image.dotsPerMeterY(), 0, 0);
}

Paragraph& Paragraph::picture(const QImage& image, double maxWidthPt, double maxHeightPt) {
    if (!canHoldPicture()) return *this;
    const QByteArray data = pngOf(image);
    if (data.isEmpty()) return failed(QStringLiteral("the picture cannot be stored"));
    return placePicture(data, QStringLiteral("png"), image.size(), image.dotsPerMeterX(),
                        image.dotsPerMeterY(), maxWidthPt, maxHeightPt);
}

Paragraph& Paragraph::picture(const QByteArray& png, const QSize& pixels, int dotsPerMeter,
                              double maxWidthPt, double maxHeightPt) {
    if (!canHoldPicture()) return *this;
    if (pixels.isEmpty() || png.isEmpty())
        return failed(QStringLiteral("the picture cannot be stored"));
    return placePicture(png, QStringLiteral("png"), pixels, dotsPerMeter, dotsPerMeter, maxWidthPt,
                        maxHeightPt);
}

Paragraph& Paragraph::placePicture(const QByteArray& data, const QString& extension,
                                   const QSize& pixels, int dotsPerMeterX, int dotsPerMeterY,
                                   double maxWidthPt, double maxHeightPt) {
    if (block_ ? block_->written : element_.parentNode().isNull())
        return failed(QLatin1String(kWrittenOut));
    // The image is stored first because the drawing refers to it by the relationship id that
    // storing gives.
    const Document::Image& stored = document_->addImage(data, extension);
    // The picture keeps its printed size; without a resolution it counts 96 dots to the inch.
    auto points = [](int dots, int dotsPerMeter) {
        // For example, with no resolution 192 pixels count at 96 dpi and give 192 × 72 / 96 = 144
        // points.
        const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
        return dots * 72.0 / dpi;
    };
    double widthPt = points(pixels.width(), dotsPerMeterX);
    double heightPt = points(pixels.height(), dotsPerMeterY);
    // Too large for its box, it shrinks alike both ways until it fits.
    double shrink = 1;
    if (maxWidthPt > 0 && widthPt > maxWidthPt) shrink = maxWidthPt / widthPt;
    // The height is tested after the width's shrink, so the smaller factor wins. For example, 400
    // by 200 points in a box of 200 by 50: the width gives 0.5, then 100 > 50 gives 0.25, and the
    // picture is 100 by 50.
    if (maxHeightPt > 0 && heightPt * shrink > maxHeightPt) shrink = maxHeightPt / heightPt;
    // Sizes are written in EMU, 12700 to the point; 72 points gives 914400.
    auto emu = [](double pt) { return QString::number(std::llround(pt * 12700.0)); };
    const QString cx = emu(widthPt * shrink);
    const QString cy = emu(heightPt * shrink);
    // The one id serves both the drawing's docPr and the picture's cNvPr.
    const int id = document_->nextDrawingId();
    const QString drawing =
        QStringLiteral(
            "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
            "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Picture %3\"/>"
            "<wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"%4\" noChangeAspect=\"1\"/>"
            "</wp:cNvGraphicFramePr><a:graphic xmlns:a=\"%4\"><a:graphicData uri=\"%5\">"
            "<pic:pic xmlns:pic=\"%5\"><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"Picture %3\"/>"
            "<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"%6\"/><a:stretch>"
            "<a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
            "<a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
            "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>"
            "</w:drawing>")
            .arg(cx, cy, QString::number(id), QLatin1String(kDrawingNamespace),
                 QLatin1String(kPictureNamespace), stored.relationshipId);
    appendRuns(runMarkup(drawing));
    return *this;
}

Paragraph& Paragraph::format(const ParagraphFormat& format) {
    if (document_->failed()) return *this;
    // A block merges the format into its pending format. An element writes it into its w:pPr at
    // once.
    if (block_) {
        if (block_->written) return failed(QLatin1String(kWrittenOut));
        mergeFormat(block_->format, format);
        return *this;
    }
    applyParagraphFormat(properties(), format);
    return *this;
}

Paragraph& Paragraph::numbering(int numberingId, int level) {
    if (document_->failed()) return *this;
    if (block_) {
        if (block_->written) return failed(QLatin1String(kWrittenOut));
        block_->numberingId = numberingId;
        block_->numberingLevel = level;
        return *this;
    }
    QDomElement numPr =
        childInOrder(properties(), QStringLiteral("w:numPr"), kParagraphPropertyOrder);
    while (numPr.hasChildNodes()) numPr.removeChild(numPr.firstChild());
    appendValue(numPr, QStringLiteral("w:ilvl"), QString::number(level));
    appendValue(numPr, QStringLiteral("w:numId"), QString::number(numberingId));
    return *this;
}

}  // namespace tvdocx
