#pragma once

#include <QLocale>

// Sets Qt's default locale for the life of the object, so that texts written by the locale's
// rules come out known; the earlier default comes back afterwards, even when an assertion
// returns from the test early.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Another locale for the rest of the object's life, as a loop over locales needs.
    void set(const QLocale& locale) const { QLocale::setDefault(locale); }

private:
    QLocale saved_;
};
