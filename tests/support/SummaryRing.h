#pragma once

#include <QByteArray>
#include <QString>

// Two listed summaries, A and B, that summarize each other: the report loads, but an object that
// shows one of them cannot be described.
inline const QString kSummaryRing = QStringLiteral(R"(<SummaryFields>
  <SummaryField kind="3" name="A" summarizedField="3:B"/>
  <SummaryField kind="3" name="B" summarizedField="3:A"/></SummaryFields>)");

// The reason that such an object's description fails with.
inline const QString kSummaryRingReason =
    QStringLiteral("The summaries of this report refer to one another in a ring");

// A report that declares the ring, with one detail section whose only object shows A.
inline QByteArray summaryRingReport() {
    return (QStringLiteral("<Report><Database/><ExportOptions/>") + kSummaryRing +
            QStringLiteral(R"(<Areas><Area kind="4" name="D"><Sections><Section><ReportObjects>
  <FieldObject kind="1" field="3:A"/></ReportObjects></Section></Sections></Area></Areas>
  </Report>)"))
        .toUtf8();
}

// Where a report of diffReport() shows a summary of the ring: nowhere (it declares no ring then),
// or in its section's first or last object.
enum class Ring { None, FirstObject, LastObject };

// One detail section of a text object and, unless there is no ring, an object that shows a
// summary of it; a formula whose text tells the reports apart elsewhere than in the sections.
inline QByteArray diffReport(Ring ring, const char* formula, const char* text,
                             bool inSubreport = false) {
    const QString textObject = QStringLiteral(R"(<TextObject kind="2" text="%1"/>)").arg(text);
    const QString ringObject = QStringLiteral(R"(<FieldObject kind="1" field="3:A"/>)");
    const QString objects = ring == Ring::None          ? textObject
                            : ring == Ring::FirstObject ? ringObject + textObject
                                                        : textObject + ringObject;
    QString body = QStringLiteral(R"(<Database/><ExportOptions/>%1
  <FormulaFields><FormulaField kind="2" name="F" text="%2"/></FormulaFields>
  <Areas><Area kind="4" name="D"><Sections><Section><ReportObjects>%3
  </ReportObjects></Section></Sections></Area></Areas>)")
                       .arg(ring == Ring::None ? QString() : kSummaryRing, formula, objects);
    if (inSubreport) {
        body = QStringLiteral(R"(<Database/><ExportOptions/><Areas><Area kind="4" name="D">
  <Sections><Section><ReportObjects><SubreportObject kind="5" subreportName="Inner"><Report>
  %1</Report></SubreportObject></ReportObjects></Section></Sections></Area></Areas>)")
                   .arg(body);
    }
    return (QStringLiteral("<Report>") + body + QStringLiteral("</Report>")).toUtf8();
}
