#include "platform/db/jet/TurkishText.h"

#include "platform/db/jet/JetLikePattern.h"
#include "platform/db/jet/Utf8.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace db::turkish {

namespace {

constexpr char16_t kDottedCapitalI = 0x0130; // İ
constexpr char16_t kDotlessSmallI = 0x0131;  // ı

char16_t computeFold(char16_t c)
{
    // I, ı, İ and i are one letter: a Turkish keyboard gives any of them for the same word.
    if (c == u'I' || c == kDottedCapitalI || c == kDotlessSmallI)
        return u'i';
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    return char16_t(QChar::toLower(char32_t(c)));
}

// Letters of the alphabet in order; each gets a block of four weights so that the circumflexed vowels
// sort right after their base letter while staying distinct from it. The i-like letters have all folded to i.
constexpr char16_t kAlphabet[] = {u'a',   u'b', u'c', 0x00E7, u'd', u'e', u'f',   u'g', 0x011F, u'h', u'i',
                                  u'j',   u'k', u'l', u'm',   u'n', u'o', 0x00F6, u'p', u'q',   u'r', u's',
                                  0x015F, u't', u'u', 0x00FC, u'v', u'w', u'x',   u'y', u'z'};
constexpr std::uint32_t kLetterBase = 0x10000;
constexpr std::uint32_t kOtherLetterBase = 0x20000;
constexpr std::uint32_t kAstralBase = 0x40000;

std::uint32_t alphabetWeight(char16_t base, std::uint32_t offset)
{
    for (std::size_t i = 0; i < std::size(kAlphabet); ++i) {
        if (kAlphabet[i] == base)
            return kLetterBase + std::uint32_t(i) * 4 + offset;
    }
    return 0;
}

std::uint32_t computeWeight(char16_t folded)
{
    if (const std::uint32_t w = alphabetWeight(folded, 0))
        return w;
    switch (folded) {
    case 0x00E2: // â
        return alphabetWeight(u'a', 1);
    case 0x00EE: // î
        return alphabetWeight(u'i', 2);
    case 0x00FB: // û
        return alphabetWeight(u'u', 1);
    default:
        break;
    }
    if (QChar::isLetter(char32_t(folded)))
        return kOtherLetterBase + folded;
    return folded;
}

struct Tables
{
    std::array<char16_t, 0x10000> fold{};
    std::array<std::uint32_t, 0x10000> weight{};
    Tables()
    {
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            fold[c] = computeFold(char16_t(c));
            weight[c] = computeWeight(fold[c]);
        }
    }
};

const Tables &tables()
{
    static const auto instance = std::make_unique<const Tables>();
    return *instance;
}

// Each weight of the basic plane once, with the first character that has it, in order of weight: the characters a
// typed prefix's range ends at, looked up at every keystroke.
const std::vector<std::pair<std::uint32_t, char16_t>> &byWeight()
{
    static const std::vector<std::pair<std::uint32_t, char16_t>> order = [] {
        std::vector<std::pair<std::uint32_t, char16_t>> entries;
        const Tables &t = tables();
        for (char32_t c = 0; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c))
                entries.emplace_back(t.weight[c], char16_t(c));
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const auto &a, const auto &b) { return a.first == b.first; }),
                      entries.end());
        return entries;
    }();
    return order;
}

using utf8::nextCodePoint;

} // namespace

char16_t foldChar(char16_t c)
{
    return tables().fold[c];
}

std::uint32_t weight(char32_t codePoint)
{
    if (codePoint < 0x10000)
        return tables().weight[codePoint];
    return kAstralBase + codePoint;
}

QString fold(const QString &text)
{
    const Tables &t = tables();
    QString out(text.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = t.fold[src[i]];
    return out;
}

int compare(const QString &a, const QString &b)
{
    const Tables &t = tables();
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint32_t wa = t.weight[pa[i]];
        const std::uint32_t wb = t.weight[pb[i]];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareUtf8(const char *a, std::size_t aLength, const char *b, std::size_t bLength)
{
    // Identical bytes weigh the same, so skip the common prefix (whole stored dates and codes often share
    // long prefixes), then back up to the start of the character in which they differ.
    const std::size_t common = std::min(aLength, bLength);
    std::size_t k = 0;
    while (k < common && a[k] == b[k])
        ++k;
    if (k == common)
        return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
    while (k > 0 && (static_cast<unsigned char>(a[k]) & 0xC0) == 0x80)
        --k;
    const auto *pa = reinterpret_cast<const unsigned char *>(a) + k;
    const auto *pb = reinterpret_cast<const unsigned char *>(b) + k;
    const auto *ea = reinterpret_cast<const unsigned char *>(a) + aLength;
    const auto *eb = reinterpret_cast<const unsigned char *>(b) + bLength;
    const std::uint32_t *table = tables().weight.data();
    while (pa < ea && pb < eb) {
        std::uint32_t wa;
        std::uint32_t wb;
        if (*pa < 0x80 && *pb < 0x80) {
            if (*pa == *pb) {
                ++pa;
                ++pb;
                continue;
            }
            wa = table[*pa++];
            wb = table[*pb++];
        } else {
            const char32_t ca = nextCodePoint(pa, ea);
            const char32_t cb = nextCodePoint(pb, eb);
            wa = ca < 0x10000 ? table[ca] : kAstralBase + ca;
            wb = cb < 0x10000 ? table[cb] : kAstralBase + cb;
        }
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

QString prefixEnd(const QString &prefix)
{
    if (prefix.isEmpty() || QChar::isSurrogate(prefix.back().unicode()))
        return {};
    // The last character becomes the one of the next higher weight; the weights of the basic plane all lie below
    // those of the astral characters, so U+10000 follows when nothing in the plane does.
    const std::vector<std::pair<std::uint32_t, char16_t>> &order = byWeight();
    const std::uint32_t last = tables().weight[prefix.back().unicode()];
    const auto next = std::upper_bound(order.begin(), order.end(), last,
                                       [](std::uint32_t w, const auto &entry) { return w < entry.first; });
    if (next == order.end()) {
        const char32_t astral = 0x10000;
        return prefix.left(prefix.size() - 1) + QString::fromUcs4(&astral, 1);
    }
    return prefix.left(prefix.size() - 1) + QChar(next->second);
}

bool likeMatch(const QString &value, const QString &jetPattern)
{
    return JetLikePattern(jetPattern).matches(value);
}

} // namespace db::turkish
