/*
 * Turns one report object of a section into documentation lines and hands each line to the
 * LineSink given to init; sink() fails while no sink has been set, so init must come first.
 * WriteObjectDetails finds the writer of the object's kind in a table of member-function pointers.
 * Each writer casts the object to its class with `as`, writes a head line with the object's number
 * and place, and then calls the formatting blocks in an order fixed for that kind. Lines, boxes
 * and BLOB pictures read their settings from tables of caption and value pieces, which blockValue
 * joins into one detail line.
 */
#include "ObjectDetailWriter.h"

#include <algorithm>
#include <cmath>

#include "CodeTexts.h"
#include "DetailPieces.h"
#include "FieldDetails.h"
#include "tvBlobObject.h"
#include "tvBoxObject.h"
#include "tvCrossTabObject.h"
#include "tvDatabaseFieldDefinition.h"
#include "tvFieldObject.h"
#include "tvGraphObject.h"
#include "tvLineObject.h"
#include "tvMapObject.h"
#include "tvOLAPGridObject.h"
#include "tvOleObject.h"
#include "tvSection.h"
#include "tvSubReportObject.h"
#include "tvTextObject.h"
#include "tvTypes.h"

namespace tav::doctext {

// QString::number with 'g' and 15 digits drops trailing zeros and uses an exponent only at the
// extremes, so 12.50 gives "12.5" and 1e20 gives "1e+20", which the next step turns into "1E+20".
QString FormatGeneralNumber(double value) {
    // -0.0 compares equal to 0.0, so a negative zero also takes this branch.
    if (value == 0.0) return QStringLiteral("0");  // no "-0"
    QString text = QString::number(value, 'g', 15);
    text.replace(u'e', u'E');
    return text;
}

// Every labelled detail of an object goes out at level 2, one level below the section's captions.
void ObjectDetailWriter::writeDetail(const QString& caption, const QString& value) {
    sink().WriteDetails(LineRole::Detail, LineKind::LabelValue, caption, value, 2);
}

// failObjectRequired runs while init has not been called, so no block can write without a sink.
LineSink& ObjectDetailWriter::sink() {
    if (!sink_) failObjectRequired();
    return *sink_;
}

namespace {

using namespace detail;

const QString kQuote = QStringLiteral("\"");

// The object as the class of its kind.
template <class Object>
const Object& as(const tvIReportObject& object) {
    // The kind code chose the writer, so a class that does not match that code ends in
    // failTypeMismatch rather than in a bad cast.
    const auto* typed = dynamic_cast<const Object*>(&object);
    if (!typed) failTypeMismatch();
    return *typed;
}

using ObjectWriter = void (ObjectDetailWriter::*)(const tvIReportObject&, const QString&);

// Pairs an object kind code with the member writer that documents objects of that kind.
struct ObjectKindWriter {
    qint16 kind;
    ObjectWriter write;
};

// The properties lines of lines, boxes and BLOB pictures.
using Line = tvLineObject;
// Each entry pairs a caption with the function that reads its value from the line; some entries
// add a predicate on the line object. Here only the Css Class entry has one: it holds for a
// non-empty class.
constexpr Piece<Line> kLinePieces[] = {
    {"Line Style = ", lookup<&Line::lineStyle, GetLineStyleText>},
    {"Line Thickness = ", number<&Line::lineThickness>},
    {"Line Color = ", lookup<&Line::lineColor, GetColorText>},
    {"Css Class = ", text<&Line::cssClass>, notEmpty<&Line::cssClass>},
    {"Extend to Bottom of Section = ", flag<&Line::extendToBottomOfSection>},
    {"Suppress = ", flag<&Line::suppress>},
};

using Box = tvBoxObject;
// Unlike a line, a box holds its line style and corner width as text, so codeOfText turns them
// into codes before any lookup or test against zero. The fill colour is left out when its text is
// "None", the text GetColorText gives for -1 (no colour). The four flags are listed only when they
// are true.
constexpr Piece<Box> kBoxPieces[] = {
    {"Line Style = ", [](const Box& box) { return GetLineStyleText(codeOfText(box.lineStyle)); }},
    {"Line Thickness = ", text<&Box::lineThickness>},
    {"Line Color = ", lookup<&Box::lineColor, GetColorText>},
    {"Fill Color = ", lookup<&Box::fillColor, GetColorText>,
     [](const Box& box) { return GetColorText(box.fillColor) != u"None"; }},
    {"Corner Ellipse Height = ", number<&Box::cornerEllipseHeight>,
     notZero<&Box::cornerEllipseHeight>},
    {"Corner Ellipse Width = ", text<&Box::cornerEllipseWidth>,
     [](const Box& box) { return codeOfText(box.cornerEllipseWidth) != 0; }},
    {"Css Class = ", text<&Box::cssClass>, notEmpty<&Box::cssClass>},
    {"Extend to Bottom of Section = ", trueText<Box>, isTrue<&Box::extendToBottomOfSection>},
    {"Suppress = ", trueText<Box>, isTrue<&Box::suppress>},
    {"Close at Page Break = ", trueText<Box>, isTrue<&Box::closeAtPageBreak>},
    {"Drop Shadow = ", trueText<Box>, isTrue<&Box::hasDropShadow>},
};

using Blob = tvBlobObject;
// Compares the member's text with the exact text "0", so only that text counts as no cropping.
template <auto Member>
bool notZeroText(const Blob& blob) {
    return blob.*Member != u"0";
}
// A cropping appears only when it is not "0", but both scalings are always written.
constexpr Piece<Blob> kBlobPicturePieces[] = {
    {"Top Cropping = ", text<&Blob::topCropping>, notZeroText<&Blob::topCropping>},
    {"Bottom Cropping = ", text<&Blob::bottomCropping>, notZeroText<&Blob::bottomCropping>},
    {"Left Cropping = ", text<&Blob::leftCropping>, notZeroText<&Blob::leftCropping>},
    {"Right Cropping = ", text<&Blob::rightCropping>, notZeroText<&Blob::rightCropping>},
    {"XScaling = ", text<&Blob::xScaling>},
    {"YScaling = ", text<&Blob::yScaling>},
};

// The value formatting block that an embedded field of a value type shows.
struct ValueBlock {
    // The value type code that the embedded field's definition must carry for this block to be
    // written.
    qint16 valueType;
    void (*write)(ObjectDetailWriter& writer, const tvFieldElement& element);
};
// writeEmbeddedFields tests every entry against the field's value type, so a field gets at most
// the one block whose code equals its type, and a type not listed here gets none.
constexpr ValueBlock kEmbeddedValueBlocks[] = {
    {8, [](auto& w, const auto& e) { w.WriteCurrencyFormatting(&e.currencyFormatting); }},
    {10, [](auto& w, const auto& e) { w.WriteDateFormatting(&e.dateFormatting); }},
    {16, [](auto& w, const auto& e) { w.WriteDateTimeFormatting(&e.dateTimeFormatting); }},
    {7, [](auto& w, const auto& e) { w.WriteNumberFormatting(&e.numberFormatting); }},
    {9, [](auto& w, const auto& e) { w.WriteBooleanFormatting(&e.booleanFormatting); }},
    {11, [](auto& w, const auto& e) { w.WriteTimeFormatting(&e.timeFormatting); }},
};

}  // namespace

// Converts to inches, multiplies by 100, rounds with std::nearbyint in the current rounding mode
// and divides by 100: 20.83 hundredths become 21, so the text is "0.21".
QString InchesText(qint32 twips) {
    return FormatGeneralNumber(std::nearbyint(twips / tvTwipsPerInch * 100.0) / 100.0);
}

// The four values follow the order left, top, width and height, each one passed through
// InchesText.
QString PositionText(const tvPosition& position) {
    return QStringLiteral("Position=(%1, %2), Size=(%3 x %4)")
        .arg(InchesText(position.left), InchesText(position.top), InchesText(position.width),
             InchesText(position.height));
}

// Built once for all calls; each kind appears once, so the first match is the only one.
void ObjectDetailWriter::WriteObjectDetails(const tvSection& section, qsizetype index,
                                            double objectNumber) {
    static constexpr ObjectKindWriter kWriters[] = {
        {tvFieldObjectKind, &ObjectDetailWriter::writeFieldObject},
        {tvTextObjectKind, &ObjectDetailWriter::writeTextObject},
        {tvLineObjectKind, &ObjectDetailWriter::writeLineObject},
        {tvBoxObjectKind, &ObjectDetailWriter::writeBoxObject},
        {tvSubReportObjectKind, &ObjectDetailWriter::writeSubreportObject},
        {tvOleObjectKind, &ObjectDetailWriter::writeOleObject},
        {tvGraphObjectKind, &ObjectDetailWriter::writeGraphObject},
        {tvCrossTabObjectKind, &ObjectDetailWriter::writeCrossTabObject},
        {tvBlobObjectKind, &ObjectDetailWriter::writeBlobObject},
        {tvMapObjectKind, &ObjectDetailWriter::writeMapObject},
        {tvOLAPGridObjectKind, &ObjectDetailWriter::writeOlapGridObject},
    };
    // The index is passed unchanged to Item, so it follows that collection's numbering.
    const tvIReportObject& object = section.reportObjects.Item(index);
    for (const ObjectKindWriter& writer : kWriters) {
        // An object whose kind is not in the table matches no entry, so the loop ends without
        // writing a line.
        if (writer.kind == object.kind) {
            (this->*writer.write)(object, FormatGeneralNumber(objectNumber));
            return;
        }
    }
}

void ObjectDetailWriter::WriteConditionalFormulas(const tvConditionalFormulas& formulas) {
    // An object with no conditional formulas writes nothing at all, not even the caption.
    if (formulas.Count() < 1) return;
    sink().WriteDetails(LineRole::Detail, LineKind::LabelValue,
                        QStringLiteral("Conditional Formulas:"), QString(), 2);
    // Each formula gets one caption line at level 3: the property's caption, a single space and
    // the formula's text.
    for (const tvConditionalFormula& formula : formulas) {
        sink().WriteDetails(LineRole::Detail, LineKind::Caption,
                            formula.conditionalFieldName + u' ' + formula.conditionalFormulaText,
                            QString(), 3);
    }
}

// `name` brings its own trailing ", " or ": ", and PositionText follows it directly with no
// further separator.
void ObjectDetailWriter::writeHead(const QString& number, const QString& name,
                                   const tvIReportObject& object) {
    sink().WriteDetails(LineRole::Detail, LineKind::Caption,
                        number + QStringLiteral(", ") + name + PositionText(object.position),
                        QString(), 2);
}

// Each summary gets its own line with the same caption, so a chart with three summaries writes
// three lines.
void ObjectDetailWriter::writeSummaryFields(const tvSummaryFieldDefinitions& summaries) {
    for (const tvSummaryFieldDefinition& summary : summaries) {
        writeDetail(QStringLiteral("Summary Field:"), GetFieldDetailText(&summary));
    }
}

// The value formatting bags are given by pointer through get(), so a bag the field object does not
// have writes nothing, while border, common, font and hyperlink formatting are always written.
void ObjectDetailWriter::writeFieldObject(const tvIReportObject& object, const QString& number) {
    const auto& field = as<tvFieldObject>(object);
    writeHead(number,
              QStringLiteral("Field Object: (") + kQuote +
                  valueOf(GetFieldDisplayName(field.field)) + kQuote + QStringLiteral("), "),
              field);
    WriteBorderFormatting(field.borderFormatting);
    WriteCommonFormatting(field.commonFormatting);
    WriteCurrencyFormatting(field.currencyFormatting.get());
    WriteDateFormatting(field.dateFormatting.get());
    WriteDateTimeFormatting(field.dateTimeFormatting.get());
    WriteFontFormatting(field.fontFormatting);
    WriteNumberFormatting(field.numberFormatting.get());
    WriteParagraphFormatting(field.paragraphFormatting.get());
    WriteBooleanFormatting(field.booleanFormatting.get());
    WriteHyperlinkFormatting(field.hyperlinkFormatting);
    WriteTimeFormatting(field.timeFormatting.get());
    writeDetail(QStringLiteral("Field:"), GetFieldDetailText(field.field));
    WriteConditionalFormulas(field.ConditionalFormulas);
}

// The paragraph bag is given by its address, so a text object always writes a paragraph block.
void ObjectDetailWriter::writeTextObject(const tvIReportObject& object, const QString& number) {
    const auto& text = as<tvTextObject>(object);
    writeHead(number,
              QStringLiteral("Text: (") + kQuote + text.text + kQuote + QStringLiteral("), "),
              text);
    WriteCommonFormatting(text.commonFormatting);
    WriteBorderFormatting(text.borderFormatting);
    WriteFontFormatting(text.fontFormatting);
    WriteParagraphFormatting(&text.paragraphFormatting);
    WriteHyperlinkFormatting(text.hyperlinkFormatting);
    WriteConditionalFormulas(text.ConditionalFormulas);
    // The embedded fields come last, after the conditional formulas of the text itself.
    writeEmbeddedFields(text, number);
}

void ObjectDetailWriter::writeEmbeddedFields(const tvTextObject& text, const QString& number) {
    // Counts from 1 within this text, so the second field of object "7" is numbered "7.2".
    qsizetype position = 0;
    for (const tvFieldElement& element : text.fieldElements) {
        ++position;
        // An empty caption at level 1 opens each embedded field.
        sink().WriteDetails(LineRole::Detail, LineKind::Caption, QString(), QString(), 1);
        sink().WriteDetails(LineRole::Detail, LineKind::Caption,
                            number + u'.' + QString::number(position) +
                                QStringLiteral(", Embedded Field: ") +
                                GetFieldDetailText(element.fieldDefinition),
                            QString(), 2);
        // The text's own font, once more for every field in it.
        WriteFontFormatting(text.fontFormatting);
        for (const ValueBlock& block : kEmbeddedValueBlocks) {
            // A field element with no definition gets no value block, because its value type
            // cannot be read.
            if (element.fieldDefinition && block.valueType == element.fieldDefinition->valueType) {
                block.write(*this, element);
            }
        }
        // A single blank caption at level 1 closes the field's lines.
        sink().WriteDetails(LineRole::Detail, LineKind::Caption, QStringLiteral(" "), QString(), 1);
    }
}

// A line's head names it by its own objectName, not by a fixed word as the other kinds do.
void ObjectDetailWriter::writeLineObject(const tvIReportObject& object, const QString& number) {
    const auto& line = as<tvLineObject>(object);
    writeHead(number, line.objectName + QStringLiteral(": "), line);
    // The empty caption puts the whole list of line settings on one detail line.
    writeDetail(QString(), blockValue(kLinePieces, line));
}

void ObjectDetailWriter::writeBoxObject(const tvIReportObject& object, const QString& number) {
    const auto& box = as<tvBoxObject>(object);
    writeHead(number, QStringLiteral("Box: "), box);
    writeDetail(QString(), blockValue(kBoxPieces, box));
}

void ObjectDetailWriter::writeSubreportObject(const tvIReportObject& object,
                                              const QString& number) {
    const auto& subreport = as<tvSubReportObject>(object);
    writeHead(number, QStringLiteral("Subreport: "), subreport);
    WriteSubreportFormatting(subreport.subreportFormatting);
    WriteCommonFormatting(subreport.commonFormatting);
    WriteBorderFormatting(subreport.borderFormatting);
    // Each link of the subreport is written by its own block, in the order the collection holds
    // them.
    for (const tvSubReportLink& link : subreport.links) WriteSubreportLink(link);
    WriteConditionalFormulas(subreport.ConditionalFormulas);
}

void ObjectDetailWriter::writeOleObject(const tvIReportObject& object, const QString& number) {
    const auto& ole = as<tvOleObject>(object);
    writeHead(number, QStringLiteral("Ole Object: "), ole);
    WritePictureFormatting(ole.pictureFormatting);
    WriteBorderFormatting(ole.borderFormatting);
    WriteCommonFormatting(ole.commonFormatting);
    WriteHyperlinkFormatting(ole.hyperlinkFormatting);
    WriteConditionalFormulas(ole.ConditionalFormulas);
}

void ObjectDetailWriter::writeGraphObject(const tvIReportObject& object, const QString& number) {
    const auto& graph = as<tvGraphObject>(object);
    writeHead(number, QStringLiteral("Graph Object: "), graph);
    WriteBorderFormatting(graph.borderFormatting);
    WriteHyperlinkFormatting(graph.hyperlinkFormatting);
    // The graph block gets the whole graph object, not one of its formatting bags.
    WriteGraphFormatting(graph);
    WriteConditionalFormulas(graph.ConditionalFormulas);
    writeSummaryFields(graph.summaryFields);
    // One line for each condition field, written after the summary lines.
    for (const tvIFieldDefinition& field : graph.ConditionFields) {
        writeDetail(QStringLiteral("Condition Field:"), GetFieldDetailText(&field));
    }
}

void ObjectDetailWriter::writeCrossTabObject(const tvIReportObject& object, const QString& number) {
    const auto& crossTab = as<tvCrossTabObject>(object);
    writeHead(number, QStringLiteral("CrossTab Object: "), crossTab);
    WriteBorderFormatting(crossTab.borderFormatting);
    WriteCommonFormatting(crossTab.commonFormatting);
    WriteHyperlinkFormatting(crossTab.hyperlinkFormatting);
    // All column groups are written before any row group.
    for (const tvCrossTabGroup& group : crossTab.columnGroups) {
        WriteCrossTabGroup(group, QStringLiteral("Column"));
    }
    for (const tvCrossTabGroup& group : crossTab.rowGroups) {
        WriteCrossTabGroup(group, QStringLiteral("Row"));
    }
    writeSummaryFields(crossTab.summaryFields);
    WriteCrossTabDetails(crossTab);
    WriteConditionalFormulas(crossTab.ConditionalFormulas);
}

void ObjectDetailWriter::writeBlobObject(const tvIReportObject& object, const QString& number) {
    const auto& blob = as<tvBlobObject>(object);
    writeHead(number, QStringLiteral("Blob Object: "), blob);
    // The field behind the picture is written right after the head, before the formatting blocks.
    writeDetail(QStringLiteral("Field Details:"), GetFieldDetailText(blob.field));
    WriteBorderFormatting(blob.borderFormatting);
    WriteCommonFormatting(blob.commonFormatting);
    WriteHyperlinkFormatting(blob.hyperlinkFormatting);
    // All cropping and scaling settings share one "Picture:" line.
    writeDetail(QStringLiteral("Picture:"), blockValue(kBlobPicturePieces, blob));
    WriteConditionalFormulas(blob.ConditionalFormulas);
}

void ObjectDetailWriter::writeMapObject(const tvIReportObject& object, const QString& number) {
    const auto& map = as<tvMapObject>(object);
    writeHead(number, QStringLiteral("Map: "), map);
    WriteBorderFormatting(map.borderFormatting);
    WriteCommonFormatting(map.commonFormatting);
    WriteHyperlinkFormatting(map.hyperlinkFormatting);
    WriteConditionalFormulas(map.ConditionalFormulas);
}

// An OLAP grid writes no hyperlink block, unlike the other kinds that have borders.
void ObjectDetailWriter::writeOlapGridObject(const tvIReportObject& object, const QString& number) {
    const auto& grid = as<tvOLAPGridObject>(object);
    writeHead(number, QStringLiteral("OLAP Grid: "), grid);
    WriteBorderFormatting(grid.borderFormatting);
    WriteCommonFormatting(grid.commonFormatting);
    WriteConditionalFormulas(grid.ConditionalFormulas);
}

}  // namespace tav::doctext
