#include "tvIReportObject.h"

#include "tvArea.h"
#include "tvReport.h"
#include "tvRuntime.h"
#include "tvSection.h"
#include "tvTypes.h"

namespace {

struct PositionValue {
    const char* member;
    qint32 tvPosition::*value;
};

// By tvPositionMember.
constexpr PositionValue kPositionValues[] = {
    {"height", &tvPosition::height},
    {"left", &tvPosition::left},
    {"top", &tvPosition::top},
    {"width", &tvPosition::width},
};

// The 1-based position of `item` in `items`, or the one it takes where they do not list it yet;
// `before` is called with each item before it.
template <class Items, class Item, class Before>
qsizetype placeIn(const Items& items, const Item* item, Before before) {
    for (qsizetype i = 1; i <= items.Count(); ++i) {
        if (&items.Item(i) == item) return i;
        before(items.Item(i));
    }
    return items.Count() + 1;
}

}  // namespace

void tvReadPosition(tvPosition& position, const rt::Object& crObject,
                    std::initializer_list<tvPositionMember> order) {
    for (const tvPositionMember member : order) {
        const PositionValue& read = kPositionValues[static_cast<int>(member)];
        position.*read.value = tvLong(crObject.integer(read.member));
    }
}

tvReport* tvIReportObject::report() const {
    if (!parent || !parent->parent) return nullptr;
    return parent->parent->parent;
}

tvReport& tvIReportObject::requiredReport() const {
    tvReport* found = report();
    if (!found) tvObjectRequired();
    return *found;
}

QString tvIReportObject::describedAs(const QString& name) const {
    const tvReport* owner = report();
    if (!name.isEmpty() || !owner) {
        const QString named = name.isEmpty() ? QStringLiteral("the object without a name")
                                             : QStringLiteral("the object \"%1\"").arg(name);
        return owner ? named + tvInSubreport(*owner) : named;
    }
    // While the report loads, its area is listed already, its section and the object not yet.
    const tvArea* area = parent->parent;
    qsizetype number = 0;
    const qsizetype areaIndex = placeIn(owner->tvAreas, area, [&](const tvArea& before) {
        for (const tvSection& section : before.tvSections) number += section.reportObjects.Count();
    });
    const qsizetype sectionIndex = placeIn(area->tvSections, parent, [&](const tvSection& before) {
        number += before.reportObjects.Count();
    });
    number += placeIn(parent->reportObjects, this, [](const tvIReportObject&) {}) - 1;
    return QStringLiteral("the object %1 of section %2 of area %3")
               .arg(number)
               .arg(sectionIndex)
               .arg(areaIndex) +
           tvInSubreport(*owner);
}

QString tvInSubreport(const tvReport& report) {
    // A subreport's model keeps no statistics of its own and bears the subreport's name.
    if (report.tvReportStatistics) return QString();
    return QStringLiteral(" of the subreport \"%1\"").arg(report.reportFileName);
}
