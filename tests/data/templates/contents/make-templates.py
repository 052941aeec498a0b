#!/usr/bin/env python3
"""Writes the house templates whose contents the LibreOffice test brings up to date, each built
on HouseComma.dotx with one kind of heading a contents must list as the update does.
Usage: make-templates.py (in this folder)."""
import zipfile

BASE = "HouseComma.dotx"


def para(style, runs, own=""):
    return ('<w:p><w:pPr><w:pStyle w:val="%s"/>%s</w:pPr>%s</w:p>' % (style, own, runs))


def run(text):
    return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % text


def style(ident, name, based="", ppr=""):
    return ('<w:style w:type="paragraph" w:styleId="%s"><w:name w:val="%s"/>%s%s</w:style>'
            % (ident, name, '<w:basedOn w:val="%s"/>' % based if based else "",
               "<w:pPr>%s</w:pPr>" % ppr if ppr else ""))


def write(name, body="", styles="", replace=(), numbering=None):
    with zipfile.ZipFile(BASE) as source, zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename).decode("utf-8")
            if item.filename == "word/document.xml":
                data = data.replace("<w:sectPr>", body + "<w:sectPr>")
            if item.filename == "word/styles.xml":
                data = data.replace("</w:styles>", styles + "</w:styles>")
                for old, new in replace:
                    assert old in data, old
                    data = data.replace(old, new)
            if item.filename == "[Content_Types].xml" and numbering:
                data = data.replace("</Types>", '<Override PartName="/word/numbering.xml" '
                                    'ContentType="application/vnd.openxmlformats-officedocument.'
                                    'wordprocessingml.numbering+xml"/></Types>')
            if item.filename == "word/_rels/document.xml.rels" and numbering:
                data = data.replace("</Relationships>", '<Relationship Id="rIdNum" Type="http://'
                                    'schemas.openxmlformats.org/officeDocument/2006/relationships/'
                                    'numbering" Target="numbering.xml"/></Relationships>')
            out.writestr(item, data)
        if numbering:
            out.writestr("word/numbering.xml", numbering)


# Headings of every level: the contents list only the field's levels, 1 to 3.
write("HouseLevels.dotx",
      body=para("Normal", run("Edge level three"), '<w:outlineLvl w:val="2"/>') +
      "".join(para("Deep%d" % n, run("Level %d" % n)) for n in range(4, 10)),
      styles="".join(style("Deep%d" % n, "Deep %d" % n, "Normal",
                           '<w:outlineLvl w:val="%d"/>' % (n - 1)) for n in range(4, 10)))

# Numbered heading styles, a numbered paragraph among them and an unnumbered heading.
numbered = ('<w:numPr><w:ilvl w:val="%d"/><w:numId w:val="3"/></w:numPr>')
write("HouseNumbered.dotx",
      body=para("Normal", run("Counted item"), numbered % 0) +
      para("Normal", run("Unnumbered heading"), '<w:outlineLvl w:val="1"/>'),
      replace=[('<w:name w:val="House Heading %d"/><w:basedOn w:val="Normal"/><w:next '
                'w:val="Normal"/><w:pPr>' % n,
                '<w:name w:val="House Heading %d"/><w:basedOn w:val="Normal"/><w:next '
                'w:val="Normal"/><w:pPr>%s' % (n, numbered % (n - 1))) for n in (1, 2, 3)],
      numbering='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      '<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
      '<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>' +
      "".join('<w:lvl w:ilvl="%d"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
              '<w:lvlText w:val="%s"/><w:lvlJc w:val="left"/></w:lvl>'
              % (n, ".".join("%%%d" % k for k in range(1, n + 2))) for n in range(3)) +
      '</w:abstractNum><w:num w:numId="3"><w:abstractNumId w:val="0"/></w:num></w:numbering>')

# Headings in a table's cell and in a content control, and one with a tab and a line break.
write("HouseInside.dotx",
      body='<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid>'
      '<w:gridCol w:w="4000"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/>'
      '</w:tcPr>' + para("Normal", run("A plain cell")) +
      para("HouseHeading2", run("Heading in a cell")) + '</w:tc></w:tr></w:tbl>'
      '<w:sdt><w:sdtPr><w:alias w:val="Part"/></w:sdtPr><w:sdtContent>' +
      para("HouseHeading2", run("Heading in a control")) + '</w:sdtContent></w:sdt>' +
      para("HouseHeading3", '<w:r><w:t>Before</w:t><w:tab/><w:t>after the tab</w:t></w:r>') +
      para("HouseHeading3", '<w:r><w:t>First line</w:t><w:br/><w:t>second line</w:t></w:r>'))

# Styles based on heading styles without a level of their own, and a Normal based on the house
# heading 1 style: body text, all of them.
write("HouseDerived.dotx",
      body=para("CoverTitle", run("Cover title")) + para("Note", run("A note")) +
      para("Normal", run("Body text")),
      styles=style("CoverTitle", "Cover Title", "HouseHeading1") +
      style("Note", "Note", "HouseHeading2"),
      replace=[('<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name '
                'w:val="Normal"/>', '<w:style w:type="paragraph" w:default="1" '
                'w:styleId="Normal"><w:name w:val="Normal"/><w:basedOn w:val="HouseHeading1"/>'),
               ('<w:name w:val="House Heading 1"/><w:basedOn w:val="Normal"/>',
                '<w:name w:val="House Heading 1"/>')])

# A contents of the template's own, as a word processor writes one in a content control, its
# entries stale (one names a heading that is gone), listing levels 1 and 2 only.
write("HouseOwnContents.dotx",
      body='<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val="Table of Contents"/>'
      '<w:docPartUnique/></w:docPartObj></w:sdtPr><w:sdtContent>' +
      para("HouseContents", '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText '
           'xml:space="preserve"> TOC \\o "1-2" \\h \\z \\u </w:instrText></w:r><w:r>'
           '<w:fldChar w:fldCharType="separate"/></w:r><w:hyperlink w:anchor="_Toc9">' +
           run("A heading that is gone") + '</w:hyperlink>') +
      para("HouseContents", run("ACME Report Book")) +
      '<w:p><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p></w:sdtContent></w:sdt>')


def field(code, result=""):
    """The start of a field (begin, code, separate) and its result, as a word processor
    writes them; the end is the caller's."""
    return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">'
            '%s</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>%s'
            % (code, result))


END = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'


def listing(style, code, entries, before="", after=""):
    """A list field over paragraphs of its own: one entry a paragraph, the end in the last."""
    first, rest = entries[0], entries[1:]
    return (para(style, before + field(code, run(first))) +
            "".join(para(style, run(entry)) for entry in rest) + para(style, END + after))


def caption(label, number, text):
    return para("Caption", run(label + " ") + field(" SEQ %s \\* ARABIC " % label, run(number)) +
                END + run(": " + text))


# Tables of figures and of tables (lists by caption label, which the builder leaves as they are
# for the update), captions numbered by their fields, and one numbered by hand, which no list
# takes; the tables list stands in a content control.
write("HouseFigures.dotx",
      body=listing("TableofFigures", ' TOC \\h \\z \\c "Figure" ',
                   ["Figure 1: Sales by region", "Figure 2: Costs by year"]) +
      '<w:sdt><w:sdtPr><w:alias w:val="Tables"/></w:sdtPr><w:sdtContent>' +
      listing("TableofFigures", ' TOC \\h \\z \\c "Table" ', ["Table 1: Rates"]) +
      '</w:sdtContent></w:sdt>' +
      caption("Figure", "1", "Sales by region") + caption("Figure", "2", "Costs by year") +
      para("Caption", run("Figure 3: Numbered by hand")) + caption("Table", "1", "Rates"),
      styles=style("Caption", "caption", "Normal") +
      style("TableofFigures", "table of figures", "Normal"))

# A contents of every level (\o without a range), over headings of every level.
write("HouseAllLevels.dotx",
      body=listing("HouseContents", ' TOC \\o \\h \\z \\u ', ["Stale entry"]) +
      "".join(para("Deep%d" % n, run("Level %d" % n)) for n in range(4, 10)),
      styles="".join(style("Deep%d" % n, "Deep %d" % n, "Normal",
                           '<w:outlineLvl w:val="%d"/>' % (n - 1)) for n in range(4, 10)))

# Lists of paragraphs by style (\t), alone and beside the outline levels (\o), and text beside
# the field in its first and last paragraph.
write("HouseAnnex.dotx",
      body=listing("HouseContents", ' TOC \\t "Annex,1" \\h \\z ', ["Stale annex"]) +
      listing("HouseContents", ' TOC \\o "1-3" \\t "Annex,1" \\h \\z \\u ', ["Stale"],
              before=run("Contents: "), after=run(" (updated on opening)")) +
      para("Annex", run("Annex A: Rates")) + para("Annex", run("Annex B: Terms")),
      styles=style("Annex", "Annex", "Normal"))

# Styles based on a heading style that has a level of its own in the template: they take its
# level, one step and two steps down, unless they have one of their own; used and unused.
write("HouseKapitel.dotx",
      body=para("Kapitel", run("Vorwort")) + para("Unterkapitel", run("Zwei Stufen")) +
      para("Anhang", run("Anhang mit Stufe")),
      styles=style("Heading1", "heading 1", "Normal", '<w:outlineLvl w:val="0"/>') +
      style("Kapitel", "Kapitel", "Heading1") + style("Unterkapitel", "Unterkapitel", "Kapitel") +
      style("Anhang", "Anhang", "Kapitel", '<w:outlineLvl w:val="1"/>') +
      style("Unbenutzt", "Unbenutzt", "Heading1"))

# The template's contents in a table's cell, as a simple field, and without a result part.
cell = ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid>'
        '<w:gridCol w:w="9000"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="9000" w:type="dxa"/>'
        '</w:tcPr>%s</w:tc></w:tr></w:tbl>')
write("HouseCell.dotx", body=cell % listing("HouseContents", ' TOC \\o "1-3" \\h \\z \\u ',
                                            ["A stale entry"]))
write("HouseSimple.dotx",
      body=para("HouseContents", '<w:fldSimple w:instr=" TOC \\o &quot;1-3&quot; \\h \\z \\u ">' +
                run("No table of contents entries found.") + '</w:fldSimple>'))
write("HouseNoResult.dotx",
      body=para("HouseContents", '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText'
                ' xml:space="preserve"> TOC \\o "1-3" \\h \\z \\u </w:instrText></w:r>' + END))

# A numbering style, which the profile names as its heading 2 style.
write("HouseNumberingStyle.dotx",
      styles='<w:style w:type="numbering" w:styleId="HouseOutline"><w:name w:val="House Outline"/>'
      '<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>',
      numbering='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      '<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
      '<w:abstractNum w:abstractNumId="0"><w:styleLink w:val="HouseOutline"/><w:lvl w:ilvl="0">'
      '<w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>'
      '</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>')

# Headings with marks of their own: a no-break hyphen, a soft hyphen, a symbol, a positional
# tab, and a heading that is only a symbol.
write("HouseMarks.dotx",
      body=para("HouseHeading2", run("Ost") + "<w:r><w:noBreakHyphen/></w:r>" + run("West")) +
      para("HouseHeading2", run("Ab") + "<w:r><w:softHyphen/></w:r>" + run("schnitt")) +
      para("HouseHeading2", run("Haken ") +
           '<w:r><w:sym w:font="Wingdings" w:char="F0FC"/></w:r>' + run(" gesetzt")) +
      para("HouseHeading2", run("Links") + '<w:r><w:ptab w:relativeTo="margin" '
           'w:alignment="right" w:leader="none"/></w:r>' + run("Rechts")) +
      para("HouseHeading2", '<w:r><w:sym w:font="Symbol" w:char="F0A7"/></w:r>'))


def level(ilvl, fmt, text, start=1, own=""):
    return ('<w:lvl w:ilvl="%d"><w:start w:val="%d"/><w:numFmt w:val="%s"/>%s'
            '<w:lvlText w:val="%s"/><w:lvlJc w:val="left"/></w:lvl>' % (ilvl, start, fmt, own, text))


def numbered(style, num, ilvl, text):
    return para(style, run(text), '<w:numPr><w:ilvl w:val="%d"/><w:numId w:val="%d"/></w:numPr>'
                % (ilvl, num))


# Numbered headings as the numbering part may number them: a numbering that overrides the start
# of its first level, of its second level only, or the whole first level; formats of many kinds;
# a list reached through a numbering style. (LibreOffice 7.4 shows legal numbering, ideographs
# digit by digit and full-width digits otherwise than the word processor that writes them: the
# document builder's tests take those.)
FORMATS = ["ordinal", "cardinalText", "ordinalText", "decimalEnclosedCircle", "chineseCounting",
           "japaneseCounting", "hebrew1", "decimalZero", "upperRoman", "lowerLetter"]
chapter = level(0, "decimal", "Kap. %1") + level(1, "decimal", "%1.%2")
write("HouseNumbers.dotx",
      body=numbered("HouseHeading1", 1, 0, "Vorwort") + numbered("HouseHeading2", 1, 1, "Dank") +
      numbered("HouseHeading1", 1, 0, "Einleitung") + numbered("HouseHeading1", 2, 0, "Grundlagen") +
      numbered("HouseHeading1", 3, 0, "Anhang") + numbered("HouseHeading2", 3, 1, "Tabellen") +
      "".join(numbered("HouseHeading2", 10 + n, 0, "%s %s" % (fmt, k))
              for n, fmt in enumerate(FORMATS) for k in ("a", "b")) +
      numbered("HouseHeading1", 7, 0, "Paragraph"),
      styles='<w:style w:type="numbering" w:styleId="HouseList"><w:name w:val="House List"/>'
      '<w:pPr><w:numPr><w:numId w:val="6"/></w:numPr></w:pPr></w:style>',
      numbering='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      '<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
      '<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>' + chapter +
      '</w:abstractNum>' +
      "".join('<w:abstractNum w:abstractNumId="%d">%s</w:abstractNum>'
              % (10 + n, level(0, fmt, "%1)", start=14)) for n, fmt in enumerate(FORMATS)) +
      '<w:abstractNum w:abstractNumId="5"><w:numStyleLink w:val="HouseList"/></w:abstractNum>'
      '<w:abstractNum w:abstractNumId="6"><w:styleLink w:val="HouseList"/>' +
      level(0, "decimal", "\u00a7%1") + '</w:abstractNum>'
      '<w:num w:numId="1"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0">'
      '<w:startOverride w:val="5"/></w:lvlOverride></w:num>'
      '<w:num w:numId="2"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0">' +
      level(0, "upperRoman", "Teil %1") + '</w:lvlOverride></w:num>'
      '<w:num w:numId="3"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="1">'
      '<w:startOverride w:val="3"/></w:lvlOverride></w:num>' +
      "".join('<w:num w:numId="%d"><w:abstractNumId w:val="%d"/></w:num>' % (10 + n, 10 + n)
              for n in range(len(FORMATS))) +
      '<w:num w:numId="6"><w:abstractNumId w:val="6"/></w:num>'
      '<w:num w:numId="7"><w:abstractNumId w:val="5"/></w:num></w:numbering>')


def entry_field(code):
    return field(code) + END


# Contents whose codes carry, beside the outline levels or styles, switches that add entry
# fields (TC), inside and outside the levels listed, or change only how the list looks; switch
# letters in either case; two lists in one template.
HEADINGS = (para("HouseHeading1", run("Erstes Kapitel")) +
            para("HouseHeading2", run("Zweite Stufe") + entry_field(' TC "Eintrag zwei" \\l 2 ')) +
            para("Normal", run("Text") + entry_field(' TC "Eintrag fuenf" \\l 5 ')) +
            para("HouseHeading3", run("Dritte Stufe")))
for name, codes in [
        ("HouseEntryFields", [' TOC \\f \\o "1-3" \\h ']),
        ("HouseUpperCase", [' TOC \\O "1-3" \\H \\Z \\* MERGEFORMAT ']),
        ("HouseNoPages", [' TOC \\o "1-3" \\n "2-3" \\h ']),
        ("HouseSeparator", [' TOC \\o "1-3" \\p "-" \\h ']),
        ("HouseTwoLists", [' TOC \\o "1-1" \\h ', ' TOC \\t "House Heading 2,1" \\h '])]:
    write(name + ".dotx", body="".join(listing("HouseContents", code, ["Stale entry"])
                                       for code in codes) + HEADINGS)

# A locked contents, and one that lists neither levels nor styles: the update leaves both.
write("HouseLocked.dotx",
      body=listing("HouseContents", ' TOC \\o "1-3" \\h ', ["Stale locked"]).replace(
          'w:fldCharType="begin"', 'w:fldCharType="begin" w:fldLock="true"', 1) +
      listing("HouseContents", ' TOC \\h \\z ', ["Stale other"]) + HEADINGS)

# Lists that start at 0, 1 and 5, a start overridden to 0, a roman 0. (LibreOffice 7.4 starts a
# level again after any higher one, whatever its w:lvlRestart says: the document builder's tests
# take restarts.)
write("HouseStarts.dotx",
      body=numbered("HouseHeading1", 1, 0, "Null") + numbered("HouseHeading2", 1, 1, "Fuenf") +
      numbered("HouseHeading3", 1, 2, "Eins") + numbered("HouseHeading2", 1, 1, "Sechs") +
      numbered("HouseHeading3", 1, 2, "Weiter") + numbered("HouseHeading1", 1, 0, "Eins") +
      numbered("HouseHeading2", 1, 1, "Wieder fuenf") + numbered("HouseHeading3", 1, 2, "Zwei") +
      numbered("HouseHeading1", 2, 0, "Neu ab null") + numbered("HouseHeading1", 3, 0, "Roemisch") +
      numbered("HouseHeading1", 3, 0, "Roemisch eins"),
      numbering='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      '<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
      '<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>' +
      level(0, "decimal", "Kap. %1", 0) + level(1, "decimal", "%1.%2", 5) +
      level(2, "decimal", "%1.%2.%3", 1) + '</w:abstractNum>'
      '<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="multilevel"/>' +
      level(0, "upperRoman", "Teil %1", 0) + '</w:abstractNum>'
      '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'
      '<w:num w:numId="2"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0">'
      '<w:startOverride w:val="0"/></w:lvlOverride></w:num>'
      '<w:num w:numId="3"><w:abstractNumId w:val="1"/></w:num></w:numbering>')

# Paragraphs that give their level alone (their list from their style), their list alone, both,
# or neither.
styled = '<w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr>'
write("HouseStyleLevels.dotx",
      body=numbered("HouseHeading1", 1, 0, "Kapitel") + para("HouseHeading2", run("Vom Stil")) +
      para("HouseHeading2", run("Stufe vom Absatz"), '<w:numPr><w:ilvl w:val="2"/></w:numPr>') +
      para("HouseHeading2", run("Liste vom Absatz"), '<w:numPr><w:numId w:val="1"/></w:numPr>') +
      numbered("HouseHeading2", 1, 0, "Beides vom Absatz") + para("HouseHeading2", run("Danach")),
      replace=[('<w:name w:val="House Heading 2"/><w:basedOn w:val="Normal"/><w:next '
                'w:val="Normal"/><w:pPr>',
                '<w:name w:val="House Heading 2"/><w:basedOn w:val="Normal"/><w:next '
                'w:val="Normal"/><w:pPr>' + styled)],
      numbering='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      '<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
      '<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>' +
      level(0, "decimal", "%1") + level(1, "decimal", "%1.%2") +
      level(2, "decimal", "%1.%2.%3") + '</w:abstractNum>'
      '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>')
