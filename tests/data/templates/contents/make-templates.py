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
