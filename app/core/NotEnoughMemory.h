#pragma once

#include <QString>

namespace tav::core {

// Memory that runs out is one failure of its own wherever it is met (std::bad_alloc, or the
// database engine's own allocation failing): the user is told what was being done when it ran
// out, never a library's text for it. `doing` names the work and its report ("document Report:
// a.rpt"), `step` the part of it that was running ("writing the document"), if any.
inline QString notEnoughMemory(const QString& doing, const QString& step = QString()) {
    QString text = QStringLiteral("Not enough memory to ") + doing;
    if (!step.isEmpty()) text += QStringLiteral(" (") + step + u')';
    return text;
}

}  // namespace tav::core
