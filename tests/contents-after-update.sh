#!/usr/bin/env bash
# The table of contents lists every heading of a document once, as saved and after LibreOffice
# brings its fields up to date, on house templates whose list separator is "," or ";", whose
# heading styles are based on the usual headings, or whose heading style names hold a separator.
# The contents of the built-in document after the update are the measure (and its contents as
# saved list the same); a house document lists its template's own heading ("ACME Report Book")
# before them. On every document, and on house templates with headings of every level, numbered
# headings, headings in a table's cell, a content control, with a tab or a line break, styles
# based on heading styles, and a contents of the template's own (as written here, and as LibreOffice
# saves that template itself), contents whose codes carry entry fields, switches in upper case,
# no page numbers, another separator, two contents, lists that start at 0 or 5 and paragraphs
# that take their list or their level from their style, and two templates that LibreOffice makes
# with its own default contents, every contents as saved is the contents after the update, entry
# for entry, text and number; a locked contents stays as the template has it.
# With a third argument, a folder of house templates and their template_config.xml, every
# document made on one of them (those the program refuses aside) is measured the same way.
# Usage: contents-after-update.sh PROGRAM SOURCE_FOLDER [TEMPLATES_FOLDER]
set -euo pipefail
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 PROGRAM SOURCE_FOLDER [TEMPLATES_FOLDER]" >&2; exit 2; }
program=$1
source=$2
more=${3:-}
# The entries hold text beyond ASCII (a heading "§1 Paragraph"): LibreOffice's macro and the
# comparison read it as UTF-8 whatever locale the user who runs the tests has.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
command -v soffice >/dev/null || { echo "soffice is missing: scripts/bootstrap.sh installs it" >&2; exit 1; }

source "$(dirname "$0")/office-run.sh"
make_work_folder
mkdir -p "$work/bin/Templates" "$work/docs"
# A program folder of this run's own, with the shipped templates and the house ones.
cp "$program" "$work/bin/tavdesk4"
cp "$source/resources/Templates/"* "$source/tests/data/templates/contents/"*.dotx "$work/bin/Templates/"
# A LibreOffice profile of this run's own (office-run.sh); a run that hangs is stopped.
office_timeout=600
office() { office_own "$@" || true; }
# Templates as LibreOffice saves them itself: the one with a contents of its own and the one
# with lists of figures and tables, saved again.
office --convert-to 'dotx:MS Word 2007 XML Template' --outdir "$work/office" \
  "$source/tests/data/templates/contents/HouseOwnContents.dotx" \
  "$source/tests/data/templates/contents/HouseFigures.dotx"
for saved in HouseOwnContents:HouseOffice HouseFigures:HouseFiguresOffice; do
  [ -s "$work/office/${saved%%:*}.dotx" ] || { echo "LibreOffice saved no template" >&2; exit 1; }
  cp "$work/office/${saved%%:*}.dotx" "$work/bin/Templates/${saved#*:}.dotx"
done
# A macro that writes, per document, the contents as saved, then as updated.
write_macros() {
cat >"$basic/Module1.xba" <<'XBA'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub ContentsOf(source As String, target As String)
  Dim load(0) As New com.sun.star.beans.PropertyValue
  load(0).Name = &quot;Hidden&quot;
  load(0).Value = True
  doc = StarDesktop.loadComponentFromURL(ConvertToURL(source), &quot;_blank&quot;, 0, load())
  text = &quot;&quot;
  indexes = doc.getDocumentIndexes()
  For i = 0 To indexes.getCount() - 1
    index = indexes.getByIndex(i)
    text = text &amp; &quot;[saved]&quot; &amp; Chr(10) &amp; index.getAnchor().getString() &amp; Chr(10)
    index.update()
    text = text &amp; &quot;[updated]&quot; &amp; Chr(10) &amp; index.getAnchor().getString() &amp; Chr(10)
  Next i
  n = FreeFile()
  Open target For Output As #n
  Print #n, text
  Close #n
  doc.close(True)
End Sub

Sub AllContents(list As String)
  names = Split(list, &quot;|&quot;)
  For i = 0 To UBound(names)
    ContentsOf(names(i), names(i) &amp; &quot;.toc&quot;)
  Next i
End Sub

Sub MakeTemplate(target As String, withMark As Boolean)
  Dim load(0) As New com.sun.star.beans.PropertyValue
  load(0).Name = &quot;Hidden&quot;
  load(0).Value = True
  doc = StarDesktop.loadComponentFromURL(&quot;private:factory/swriter&quot;, &quot;_blank&quot;, 0, load())
  text = doc.getText()
  cursor = text.createTextCursor()
  cursor.ParaStyleName = &quot;Title&quot;
  text.insertString(cursor, &quot;Writer House&quot;, False)
  text.insertControlCharacter(cursor, 0, False)
  index = doc.createInstance(&quot;com.sun.star.text.ContentIndex&quot;)
  index.CreateFromOutline = True
  index.Level = 3
  text.insertTextContent(cursor, index, False)
  heads = Array(&quot;Heading 1|Vorwort&quot;, &quot;Heading 2|Abschnitt&quot;, &quot;Heading 3|Unterabschnitt&quot;, &quot;Heading 5|Randnotiz&quot;)
  For i = 0 To UBound(heads)
    text.insertControlCharacter(cursor, 0, False)
    parts = Split(heads(i), &quot;|&quot;)
    cursor.ParaStyleName = parts(0)
    text.insertString(cursor, parts(1), False)
  Next i
  If withMark Then
    text.insertControlCharacter(cursor, 0, False)
    cursor.ParaStyleName = &quot;Standard&quot;
    text.insertString(cursor, &quot;Text mit Eintrag&quot;, False)
    mark = doc.createInstance(&quot;com.sun.star.text.ContentIndexMark&quot;)
    mark.AlternativeText = &quot;Eigener Eintrag&quot;
    mark.Level = 1
    text.insertTextContent(cursor, mark, False)
  End If
  index.update()
  Dim store(0) As New com.sun.star.beans.PropertyValue
  store(0).Name = &quot;FilterName&quot;
  store(0).Value = &quot;MS Word 2007 XML Template&quot;
  doc.storeToURL(ConvertToURL(target), store())
  doc.close(True)
End Sub
</script:module>
XBA
}
# Templates that LibreOffice makes itself, with its own default contents: headings of four
# levels (one past the contents' levels), one of them with an entry mark of its own.
basic="$work/profile/user/basic/Standard"
[ -d "$basic" ] || { echo "LibreOffice made no profile" >&2; exit 1; }
write_macros
office "macro:///Standard.Module1.MakeTemplate(\"$work/bin/Templates/WriterPlain.dotx\",False)"
office "macro:///Standard.Module1.MakeTemplate(\"$work/bin/Templates/WriterMarked.dotx\",True)"
for made in WriterPlain WriterMarked; do
  [ -s "$work/bin/Templates/$made.dotx" ] || { echo "LibreOffice made no $made template" >&2; exit 1; }
done
writer_heads=("Heading 1" "Heading 2" "Heading 3")
profile() {  # name, template, heading styles 1 to 3
  cat <<XML
  <tavrin_template name="$1"><path>$2</path><normalStyle>Normal</normalStyle>
    <tocStyle>House Contents</tocStyle><heading1Style>$3</heading1Style>
    <heading2Style>$4</heading2Style><heading3Style>$5</heading3Style>
    <tableStyle>House Table</tableStyle></tavrin_template>
XML
}
house=("House Heading 1" "House Heading 2" "House Heading 3")
measured=(Plain Classic HouseComma HouseSemicolon HouseBased HouseNamed)
# Their own headings and lists: no measure.
update_only=(HouseLevels HouseNumbered HouseInside HouseDerived HouseOwnContents HouseOffice
  HouseFigures HouseFiguresOffice HouseAllLevels HouseAnnex HouseKapitel HouseCell HouseSimple
  HouseNoResult HouseNumberingStyle HouseMarks HouseNumbers HouseEntryFields HouseUpperCase
  HouseNoPages HouseSeparator HouseTwoLists HouseLocked HouseStarts HouseStyleLevels WriterPlain
  WriterMarked)
# Lists by caption label, a locked list and one of neither levels nor styles: for the update
# alone (the locked one not even for it).
left_alone=(HouseFigures HouseFiguresOffice HouseLocked)
unmeasured=(HouseLocked)  # LibreOffice updates a locked list when asked to
{
  echo '<tavrin_templates>'
  sed -n '/<tavrin_template /,/<\/tavrin_template>/p' "$source/resources/Templates/template_config.xml"
  profile HouseComma HouseComma.dotx "${house[@]}"
  profile HouseSemicolon HouseSemicolon.dotx "${house[@]}"
  profile HouseBased HouseBased.dotx "${house[@]}"
  profile HouseNamed HouseNamed.dotx "Kapitel, Stufe 1" "Kapitel; Stufe 2" "Kapitel, Stufe 3"
  for name in "${update_only[@]}"; do
    case $name in
      HouseNumberingStyle) profile "$name" "$name.dotx" "House Heading 1" "House Outline" \
        "House Heading 3" ;;
      Writer*) profile "$name" "$name.dotx" "${writer_heads[@]}" ;;
      *) profile "$name" "$name.dotx" "${house[@]}" ;;
    esac
  done
  echo '</tavrin_templates>'
} >"$work/bin/Templates/template_config.xml"
# The further templates' profiles, each named and its file prefixed "More" beside the others.
more_names=()
if [ -n "$more" ]; then
  mapfile -t more_names < <(python3 - "$more" "$work/bin/Templates" <<'PY'
import os, re, shutil, sys
source, target = sys.argv[1], sys.argv[2]
config = open(os.path.join(source, "template_config.xml"), encoding="utf-8").read()
profiles = re.findall(r"<tavrin_template .*?</tavrin_template>", config, re.S)
kept = []
for profile in profiles:
    name = re.search(r'name="([^"]*)"', profile).group(1)
    path = re.search(r"<path>([^<]*)</path>", profile).group(1)
    if not os.path.isfile(os.path.join(source, path)):
        continue
    shutil.copy(os.path.join(source, path), os.path.join(target, "More" + path))
    kept.append(profile.replace('name="%s"' % name, 'name="More%s"' % name)
                .replace("<path>%s</path>" % path, "<path>More%s</path>" % path))
    print("More" + name)
own = open(os.path.join(target, "template_config.xml"), encoding="utf-8").read()
open(os.path.join(target, "template_config.xml"), "w", encoding="utf-8").write(
    own.replace("</tavrin_templates>", "\n".join(kept) + "\n</tavrin_templates>"))
PY
  )
fi

# One document of the sample report per profile; "Plain" is the built-in document.
report="$source/samples/reports/objects.rpt"
made_more=()
for name in "${measured[@]}" "${update_only[@]}" "${more_names[@]}"; do
  config="$work/config/$name"
  mkdir -p "$config/Ombrel Group" "$work/out/$name"
  use=1; [ "$name" = Plain ] && use=0
  cat >"$config/Ombrel Group/Tavrin.conf" <<CONF
[Extract]
DocPath="$work/out/$name/"
TVDPath="$work/out/$name/"
DBPath="$work/out/$name/"
CreateTVDFile=0
CreateWordDocument=1
UpdateDB=0
UseTemplate=$use
OutputTemplate=$name
CONF
  if [[ $name == More* ]]; then
    # A further template the program refuses (hostile, broken) makes no document to measure;
    # a run that ends otherwise than by its own status (a crash, status 2 or more) fails.
    status=0
    XDG_CONFIG_HOME="$config" "$work/bin/tavdesk4" -E "$report" 2>"$work/$name.err" || status=$?
    if [ "$status" -ge 2 ]; then
      echo "$name: the program ended with status $status: $(cat "$work/$name.err")" >&2
      exit 1
    fi
    [ "$status" -eq 0 ] && [ -s "$work/out/$name/objects.docx" ] || continue
    made_more+=("$name")
  else
    XDG_CONFIG_HOME="$config" "$work/bin/tavdesk4" -E "$report" 2>"$work/$name.err" ||
      { echo "$name: the program failed: $(cat "$work/$name.err")" >&2; exit 1; }
  fi
  cp "$work/out/$name/objects.docx" "$work/docs/$name.docx"
done

failed=0
# Every document in one run of LibreOffice.
list=""
for name in "${measured[@]}" "${update_only[@]}" "${made_more[@]}"; do
  list="$list${list:+|}$work/docs/$name.docx"
done
office "macro:///Standard.Module1.AllContents(\"$list\")"

# A numbering style named as a heading style is named, and the usual heading style serves.
grep -q 'names the numbering style "House Outline" as its Heading 2 style' \
  "$work/HouseNumberingStyle.err" ||
  { echo "HouseNumberingStyle: the numbering style went unnamed" >&2; failed=1; }

# The lines of one section of a document's record, an entry's page number left out, and its
# heading's number too when a third argument says so. The update ends the entry of a heading in
# a content control with a line of its page number alone, left out as well.
section() {
  tr -d '\r' <"$work/docs/$1.docx.toc" |
    awk -v want="[$2]" '/^\[.*\]$/ { on = ($0 == want); next } on && NF' |
    sed -E 's/\t[0-9]*$//' | grep . |
    if [ $# -gt 2 ]; then sed -E 's/^[0-9]+(\.[0-9]+)* //'; else cat; fi
}
[ -s "$work/docs/Plain.docx.toc" ] || { echo "LibreOffice wrote no contents" >&2; exit 1; }
expected=$(section Plain updated numberless)
[ -n "$expected" ] || { echo "the built-in document's contents list nothing" >&2; exit 1; }
differ() {  # what, wanted, got
  echo "$1 ($(echo "$3" | grep -c . || true) for $(echo "$2" | grep -c . || true)):" >&2
  diff <(echo "$2") <(echo "$3") >&2 || true
  failed=1
}
for name in "${measured[@]}"; do
  want=$expected
  case $name in House*) want=$(printf 'ACME Report Book\n%s' "$expected") ;; esac
  for part in saved updated; do
    got=$(section "$name" "$part" numberless)
    [ "$got" = "$want" ] || differ "$name: the contents $part differ from the measure" "$want" "$got"
  done
done
for name in "${measured[@]}" "${update_only[@]}" "${made_more[@]}"; do
  [ -s "$work/docs/$name.docx.toc" ] || { echo "$name: LibreOffice wrote no contents" >&2; failed=1; continue; }
  [[ " ${unmeasured[*]} " == *" $name "* ]] && continue
  updated=$(section "$name" updated)
  saved=$(section "$name" saved)
  # LibreOffice writes a tab before the page number whatever separator the list asks for (\p).
  [ "$name" = HouseSeparator ] && saved=$(sed 's/-$//' <<<"$saved")
  [ -n "$updated" ] || { echo "$name: the updated contents list nothing" >&2; failed=1; }
  [ "$saved" = "$updated" ] || differ "$name: the contents as saved differ from the update" "$updated" "$saved"
done
# The lists LibreOffice finds in each document (the builder's contents, and the template's own;
# the template's list of tables, in a content control, it takes for no list), and the headings of
# the template that the update lists, with their numbers.
declare -A lists=([HouseOwnContents]=2 [HouseOffice]=2 [HouseFigures]=2 [HouseFiguresOffice]=2
  [HouseAllLevels]=2 [HouseAnnex]=3 [HouseCell]=2 [HouseSimple]=2 [HouseNoResult]=2
  [HouseEntryFields]=2 [HouseUpperCase]=2 [HouseNoPages]=2 [HouseSeparator]=2 [HouseTwoLists]=3
  [HouseLocked]=3 [WriterPlain]=2 [WriterMarked]=2)
declare -A listed=([HouseKapitel]=$'Vorwort\nZwei Stufen\nAnhang mit Stufe'
  [HouseAllLevels]=$'Level 4\nLevel 9' [HouseFigures]=$'Figure 2: Costs by year'
  [HouseNumbers]=$'Kap. 5 Vorwort\n5.1 Dank\nTeil VII Grundlagen\n8.3 Tabellen\n§1 Paragraph'
  [HouseStarts]=$'Kap. 0 Null\n0.5 Fuenf\nKap. 0 Neu ab null\nTeil 0 Roemisch'
  [HouseStyleLevels]=$'1.1 Vom Stil\n1.1.1 Stufe vom Absatz\n1.2 Liste vom Absatz'
  [HouseEntryFields]=$'Eintrag zwei' [WriterMarked]=$'Eigener Eintrag')
for name in "${measured[@]}" "${update_only[@]}"; do
  found=$(grep -c '^\[saved\]' "$work/docs/$name.docx.toc" || true)
  [ "$found" = "${lists[$name]:-1}" ] ||
    { echo "$name: LibreOffice finds $found lists, not ${lists[$name]:-1}" >&2; failed=1; }
  [ -n "${listed[$name]:-}" ] || continue
  missing=$(grep -vxF -f <(section "$name" updated) <<<"${listed[$name]}" || true)
  [ -z "$missing" ] || { echo "$name: the update lists none of: $missing" >&2; failed=1; }
done

# A list the builder leaves for the update is, paragraph for paragraph, the template's.
for name in "${left_alone[@]}"; do
  python3 - "$work/bin/Templates/$name.dotx" "$work/docs/$name.docx" <<'PY' || failed=1
import sys, zipfile
import xml.etree.ElementTree as ET
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

def shape(e):  # an element as its names, attributes and text say, prefixes aside
    return (e.tag, tuple(sorted(e.attrib.items())), (e.text or "").strip(),
            tuple(shape(c) for c in e), (e.tail or "").strip())

def paragraphs(path):
    return list(ET.fromstring(zipfile.ZipFile(path).read("word/document.xml")).iter(W + "p"))

def lists(path):  # the paragraphs of each list field, from its first to its last
    found, inside, depth = [], None, 0
    for p in paragraphs(path):
        for e in p.iter():
            kind = e.get(W + "fldCharType")
            if inside is None and e.tag == W + "instrText" and (e.text or "").strip().startswith("TOC"):
                inside, depth = [], 1
            elif inside is not None and kind == "begin":
                depth += 1
            elif inside is not None and kind == "end":
                depth -= 1
        if inside is not None:
            inside.append(shape(p))
            if depth == 0:
                found.append(inside)
                inside = None
    return found

template, document = lists(sys.argv[1]), lists(sys.argv[2])
missing = [l for l in template if l not in document]
if not template or missing:
    sys.exit("%s: %d of %d lists of the template are not as it has them"
             % (sys.argv[2], len(missing), len(template)))
PY
done
# CONTENTS_KEEP=FOLDER keeps the documents, LibreOffice's record of them and the templates there.
[ -n "${CONTENTS_KEEP:-}" ] && cp -r "$work/docs" "$work/bin/Templates" "$CONTENTS_KEEP/"
[ -n "$more" ] && echo "${#made_more[@]} of ${#more_names[@]} further templates made a document"
[ "$failed" -eq 0 ] && echo "every document lists its $(echo "$expected" | wc -l) headings once," \
  "and every contents as saved is the update's"
exit "$failed"
