#include "invoices/InvoiceLayout.h"

#include "core/posting/InvoiceRecording.h"
#include "platform/io/RegularFile.h"
#include "platform/io/TextFileLimit.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/SequentialFile.h"

#include <QFileInfo>

namespace invoices {

InvoiceLayout InvoiceLayout::read(const QString &path)
{
    // Anything under the name is the layout: one that is no regular file (a FIFO, a link, a folder) is not read,
    // and is refused as a layout that cannot be read is.
    if (io::RegularFile(path).missing())
        throw InvoiceRefused(QStringLiteral("Fatura Satır Bilgileri Yok"));
    const InvoiceRefused wrong(QStringLiteral("Fatura Satır Bilgileri Hatalı"));
    QVariantList values;
    try {
        values = vb::ReadValuesFile(path);
    } catch (const io::FileTooLarge &) {
        throw InvoiceRefused(QStringLiteral("%1 Dosyası Çok Büyük, Kullanılmadı").arg(QFileInfo(path).fileName()));
    } catch (const std::exception &) {
        throw wrong;
    }
    if (values.size() < 4 + 2 * kPositions)
        throw wrong;
    InvoiceLayout layout;
    for (int k = 0; k < kPositions; ++k) {
        const QVariant &top = values.at(4 + 2 * k);
        const QVariant &left = values.at(5 + 2 * k);
        for (const QVariant *value : {&top, &left}) {
            if (value->typeId() != QMetaType::Double && !vb::IsNumeric(*value))
                throw wrong;
        }
        layout.top[k] = vb::CDbl(top) * kTwipsPerPixel;
        layout.left[k] = vb::CDbl(left) * kTwipsPerPixel;
    }
    return layout;
}

} // namespace invoices
