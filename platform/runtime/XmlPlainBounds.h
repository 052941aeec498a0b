#pragma once

#include <QByteArrayView>
#include <optional>

#include "XmlLimits.h"

namespace rt {

// Whether a document keeps the bounds of XmlLimits.h, told by a walk over its bytes alone: true
// only for UTF-8 markup of elements, attributes, text and references to characters or to the
// five predefined entities (no comment, CDATA section, document type or processing instruction
// past the declaration), whose tags, counted so that the count can only exceed the reader's,
// keep every bound. False says nothing more: such a document needs the reader's whole pass.
bool plainlyKeepsXmlLimits(QByteArrayView xml);

}  // namespace rt
