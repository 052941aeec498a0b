/*
 * Builds report designs as XML byte arrays for the benchmarks to write to disk. fieldObjectsDesign
 * lays out one table with a single field and packs field objects twenty to a detail section.
 * fieldsDesign supplies that layout with a fixed set of formatting attributes. loadBenchDesign
 * builds a larger design: many columns, a header title, field, text and line objects spread
 * round-robin over the detail sections, and an empty footer. No state is shared between calls.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <vector>

// A design of `objects` field objects, twenty to a detail section, each with the attributes
// `objectAttributes` (its place and formatting) after its name, field and left edge.
inline QByteArray fieldObjectsDesign(int objects, const QByteArray& objectAttributes) {
    QByteArray xml =
        "<Report reportTitle=\"Generated\"><Database><Tables><Table name=\"Orders\" "
        "location=\"Orders\"><Fields><Field kind=\"1\" name=\"Orders.Amount\" "
        "databaseFieldName=\"Amount\" valueType=\"8\" numberOfBytes=\"8\"/></Fields></Table>"
        "</Tables></Database><ExportOptions/><Areas><Area kind=\"3\" "
        "name=\"DetailArea1\"><Sections>";
    // The section number starts at 1 and moves on with each outer pass, while done counts objects
    // across sections. For example, 45 objects give sections 1, 2 and 3 holding 20, 20 and 5. Zero
    // objects give an empty Sections element.
    for (int done = 0, section = 1; done < objects; ++section) {
        xml += "<Section sectionName=\"DetailSection" + QByteArray::number(section) +
               "\" height=\"300\"><ReportObjects>";
        // The left edge restarts with k in each section, so objects in one section sit at 0, 100
        // and so on up to 1900. Object names use the running count, so they stay unique across
        // sections.
        for (int k = 0; k < 20 && done < objects; ++k, ++done)
            xml += "<FieldObject kind=\"1\" name=\"Field" + QByteArray::number(done) +
                   "\" field=\"1:Orders.Amount\" left=\"" + QByteArray::number(k * 100) + "\" " +
                   objectAttributes + "/>";
        xml += "</ReportObjects></Section>";
    }
    xml += "</Sections></Area></Areas></Report>";
    return xml;
}

// A design of `objects` field objects with their formatting.
inline QByteArray fieldsDesign(int objects) {
    return fieldObjectsDesign(objects,
                              "top=\"10\" width=\"90\" height=\"200\" textColor=\"0\" "
                              "fontName=\"Arial\" fontSize=\"9\" horAlignment=\"2\" "
                              "suppressIfDuplicated=\"true\"");
}

// The load benchmark's own design: `fields` field objects, a fifth as many text objects (one
// embedded field each) and a twentieth as many vertical lines ending in a later section, fifty
// objects a detail section, every field object with its font and the attributes the model reads;
// the fields name a tenth as many database columns (at least ten) of one table.
inline QByteArray loadBenchDesign(int fields) {
    const auto n = [](long long value) { return QByteArray::number(value); };
    // A tenth as many columns as fields, never fewer than ten: 10000 fields give 1000 columns, and
    // 50 fields give 10.
    const int columns = std::max(10, fields / 10);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report reportTitle=\"Scale " +
                     n(fields) +
                     "\" numberOfGroups=\"0\" leftMargin=\"720\" rightMargin=\"720\" "
                     "topMargin=\"720\" bottomMargin=\"720\">\n<Database><Tables><Table "
                     "name=\"T\" location=\"T\" dllName=\"rdb_odbc.dll\" "
                     "databaseType=\"2\"><Fields>\n";
    // Column c takes its valueType from this list by c mod 6, so consecutive columns cycle through
    // the six codes.
    constexpr int kValueTypes[] = {5, 12, 8, 10, 16, 9};
    for (int c = 0; c < columns; ++c)
        xml += "<Field kind=\"1\" name=\"T.C" + n(c) + "\" databaseFieldName=\"C" + n(c) +
               "\" valueType=\"" + n(kValueTypes[c % 6]) + "\" numberOfBytes=\"8\"/>\n";
    xml +=
        "</Fields></Table></Tables></Database><ExportOptions/>\n<Areas>\n<Area kind=\"1\" "
        "name=\"ReportHeaderArea1\"><Sections><Section sectionName=\"RH\" number=\"0\" "
        "height=\"300\" width=\"10800\"><ReportObjects><TextObject kind=\"2\" name=\"Title\" "
        "text=\"Scale\" left=\"0\" top=\"0\" width=\"4000\" height=\"240\"/></ReportObjects>"
        "</Section></Sections></Area>\n";
    // For 10000 fields this is 10000 + 2000 + 500 = 12500 objects.
    const int objects = fields + fields / 5 + fields / 20;
    // Fifty objects to a section, rounded up (12500 gives 250). There are at least two sections,
    // so a line object can end in a section after its own.
    const int sections = std::max(2, (objects + 49) / 50);
    std::vector<QList<QByteArray>> inSection(static_cast<size_t>(sections));
    int next = 0;
    // Deals objects round-robin through the sections by a shared counter and returns the section
    // the object went to.
    const auto place = [&](const QByteArray& object) -> int {
        const int section = next++ % sections;
        inSection[static_cast<size_t>(section)].append(object);
        return section;
    };
    // Field i names column i mod columns. The 97LL and later long long multipliers keep i times
    // the step from overflowing int before the modulo.
    for (int i = 0; i < fields; ++i)
        place("<FieldObject kind=\"1\" name=\"F" + n(i) + "\" field=\"1:T.C" + n(i % columns) +
              "\" left=\"" + n(i * 97LL % 10000) +
              "\" top=\"0\" width=\"600\" height=\"240\" canGrow=\"true\" "
              "backgroundColor=\"-1\"><font name=\"Arial\" size=\"9\" "
              "weight=\"400\"/></FieldObject>");
    for (int i = 0; i < fields / 5; ++i) {
        const QByteArray column = "T.C" + n(i % columns);
        place("<TextObject kind=\"2\" name=\"X" + n(i) + "\" text=\"Value {" + column +
              "}\" left=\"" + n(i * 131LL % 9000) +
              "\" top=\"0\" width=\"2000\" height=\"240\" backgroundColor=\"-1\"><font "
              "name=\"Arial\" size=\"9\"/><FieldElements><FieldElement field=\"1:" +
              column + "\"/></FieldElements></TextObject>");
    }
    for (int i = 0; i < fields / 20; ++i) {
        // Read before place advances next, so this is the section the line will land in. Its
        // endSection is one to three sections further on, clamped to the last: with 250 sections,
        // a line in section 249 ends in D249.
        const int section = next % sections;
        const QByteArray x = n(i * 53LL % 10800);
        place("<LineObject kind=\"3\" name=\"L" + n(i) + "\" left=\"" + x + "\" right=\"" + x +
              "\" top=\"0\" bottom=\"200\" endSection=\"D" +
              n(std::min(sections - 1, section + 1 + i % 3)) +
              "\" lineStyle=\"1\" lineThickness=\"10\"/>");
    }
    xml += "<Area kind=\"4\" name=\"DetailArea1\"><Sections>\n";
    // Sections are written in index order, each holding the objects dealt to it, joined by
    // newlines.
    for (int s = 0; s < sections; ++s)
        xml += "<Section sectionName=\"D" + n(s) + "\" number=\"" + n(s) +
               "\" height=\"300\" width=\"10800\"><ReportObjects>\n" +
               inSection[static_cast<size_t>(s)].join('\n') + "\n</ReportObjects></Section>\n";
    xml +=
        "</Sections></Area>\n<Area kind=\"8\" name=\"ReportFooterArea1\"><Sections><Section "
        "sectionName=\"RF\" number=\"0\" height=\"300\" width=\"10800\"/></Sections></Area>\n"
        "</Areas>\n</Report>\n";
    return xml;
}
