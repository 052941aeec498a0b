#pragma once

#include <QDir>
#include <QString>

// Makes `folder` the process's working folder for the life of the object; the earlier one comes
// back afterwards, however the test's scope ends (an ASSERT returns early).
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~ScopedCurrentFolder() { QDir::setCurrent(previous_); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    QString previous_;
};
