/*
 * Default indexOf: scans items from position 1 upward and stops at the first exact match.
 */
#include "RtCollection.h"

#include "RtObject.h"

namespace rt {

int Collection::indexOf(const char* member, const QString& value) const {
    for (int i = 1, n = count(); i <= n; ++i) {
        if (item(i)->text(member) == value) return i;
    }
    // Positions start at 1, so 0 can mean no match.
    return 0;
}

}  // namespace rt
