#pragma once

#include <QString>

#include <array>

namespace invoices {

// Where each item of a printed invoice goes on the pre-printed form, from the layout file FatSatir.Dat: four
// leading values that nothing reads, then the top and the left of positions 0 to 46 in screen pixels, turned into
// twips. Every position is the top-left corner of a box 495 pixels wide; values after the 98th are not read.
struct InvoiceLayout
{
    static constexpr int kPositions = 47;
    static constexpr double kTwipsPerPixel = 15;
    static constexpr double kBoxWidth = 495 * kTwipsPerPixel;

    std::array<double, kPositions> top{};
    std::array<double, kPositions> left{};

    // Throws InvoiceRefused: "Fatura Satır Bilgileri Yok" when the file is missing, "Fatura Satır Bilgileri
    // Hatalı" when it holds fewer than 98 values or one that is not a number, "FatSatir.Dat Dosyası Çok Büyük,
    // Kullanılmadı" when it is larger than the programs read of a text file (none of it is read).
    static InvoiceLayout read(const QString &path);
};

} // namespace invoices
