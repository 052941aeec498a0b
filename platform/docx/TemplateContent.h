#pragma once

#include <QDomDocument>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "CarriedPart.h"
#include "DocxFormats.h"

// A template's content as the document takes it: the blocks of its body, headers and footers,
// with the parts they refer to, its numbering, page set-up and the settings that go with its
// theme. Internal to the document builder.
namespace tvdocx {

class Story;

namespace detail {

// The blocks of one template part that go into one story of the document, with the
// relationships they need under the story's own ids.
struct StoryPlan {
    QDomDocument source;
    QString part;
    Story* story;
    std::vector<QDomElement> blocks;
    std::vector<detail::Relationship> relationships;
    std::map<QString, QString> freshIds;  // the template's id: the story's
};

// The stories of the document that a template's body, headers and footers go into.
struct TemplateStories {
    Story* body;
    std::array<Story*, 3> headers;  // by PageKind
    std::array<Story*, 3> footers;
};

// Everything a template gives the document's content, read before anything of the document
// changes.
struct TemplateContent {
    std::vector<StoryPlan> plans;  // the body's first
    std::optional<QDomDocument> numbering;
    QDomElement sectPr;  // the last section's, or none
    bool oddEven = false;
    QDomDocument settings;
    std::vector<detail::Relationship> themeAndFonts;  // the document's relationships to them
    std::map<QString, detail::CarriedPart> carried;   // by the document's part name
    int relationshipIds = 0;                          // taken so far, those before included
    bool renamed = false;                             // a part read had prefixes renamed
};

// Reads a template's content, every part through the template limits; the relationships of
// content carried over take ids after the `idsTaken` earlier ones. Nothing, with the reason,
// when the template cannot be read or holds no word/document.xml.
std::optional<TemplateContent> readTemplateContent(const QString& templatePath, int idsTaken,
                                                   const TemplateStories& stories, QString* error);

// Appends the plan's blocks to `container`, with the declarations and the list of markup a
// reader may ignore that they need there; `drawingIds` rises to the largest drawing id they
// hold. Answers the blocks as added.
std::vector<QDomElement> appendBlocks(const StoryPlan& plan, QDomElement container,
                                      int& drawingIds);

// The page size, orientation and margins of a template's last section.
void takePageSetup(const QDomElement& sectPr, PageSetup& page);

// Takes into `into` the settings of a template that go with its theme, fonts and fields, with
// the declarations they need.
void takeSettings(const QDomDocument& settings, QDomDocument& into);

}  // namespace detail

}  // namespace tvdocx
