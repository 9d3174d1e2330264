#pragma once

#include "platform/print/PrintDocument.h"
#include "platform/print/Printers.h"

#include <functional>
#include <memory>

namespace print {

// Where an ended document goes: the pages are handed over item by item, then finish() delivers the document, or
// abandon() drops whatever was made of it. Any step may throw PrintError; the caller then abandons.
class RenderTarget
{
public:
    virtual ~RenderTarget() = default;
    // Starts a page with the paper and orientation the page records.
    virtual void beginPage(const PrintedPage &page) = 0;
    virtual void text(const PrintedText &item) = 0;
    virtual void rule(const PrintedRule &item) = 0;
    virtual void barcode(const PrintedBarcode &item) = 0;
    virtual void picture(const PrintedPicture &item) = 0;
    // Delivers the document; the file written for a PDF printer, else "".
    virtual QString finish() = 0;
    // Leaves nothing behind: no file, no job. Never throws.
    virtual void abandon() noexcept = 0;
};

// The real targets, on Qt Print Support. A PDF printer paints into a temporary file in its folder, which finish()
// renames to a name of its own ("<printer> <yyyy-MM-dd HHmmss>.pdf", numbered when taken) and abandon() removes. A
// system printer gets the job only at finish(), so an abandoned document never reaches the spooler.
std::unique_ptr<RenderTarget> makePaintTarget(const PrinterEntry &printer);

// Tests put a target of their own in between (one that fails at its n-th item, say); an empty factory brings back
// makePaintTarget.
using TargetFactory = std::function<std::unique_ptr<RenderTarget>(const PrinterEntry &)>;
void setTargetFactory(TargetFactory factory);
std::unique_ptr<RenderTarget> makeTarget(const PrinterEntry &printer);

// Twips per device pixel of the drawing width: the programs' printers are counted at 300 dots an inch.
inline constexpr double kTwipsPerPixel = 1440.0 / 300.0;

} // namespace print
