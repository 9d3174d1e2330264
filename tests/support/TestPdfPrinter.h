#pragma once

#include <QString>

// Makes a PDF printer of the given name, writing into `folder`, the current printer, with the system's printers
// switched off, on A4 portrait and with no document left from before; false when it could not be selected.
bool selectTestPdfPrinter(const QString &name, const QString &folder);
