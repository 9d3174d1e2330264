#pragma once

// How a failing comparison prints Qt's texts: as the text itself, quoted, rather than the bytes of the object.
//
// GoogleTest looks for a PrintTo overload in the namespace of the printed type, so these are declared in Qt's
// namespace. Every test source sees them (the test support library hands this header to each source it is linked
// into with the compiler's -include), so that no source prints the same type another way: two sources with
// different printers of one type would leave the linker to pick one of them.

#include <QString>

#include <iosfwd>

QT_BEGIN_NAMESPACE

void PrintTo(const QString &text, std::ostream *out);
void PrintTo(QLatin1String text, std::ostream *out);

QT_END_NAMESPACE
