#pragma once

#include "platform/db/jet/FileSchema.h"
#include "platform/db/jet/JetTranslator.h"

#include <QHash>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace db {

// Translations of selects and find criteria by shape: the text with its text and date literals taken out. Handlers
// write their values into the SQL, so the same select or find comes back with other codes and days many times a
// second; one translation, and one prepared statement, serves them all with the values bound. One for
// the program: a shape serves a connection only where the schemas it was made against are the connection's.
class SelectShapes
{
public:
    struct Shape
    {
        // Literals as numbered placeholders after the caller's; a find criterion's translation is the Where.
        TranslatedSelect select;
        bool literalsTakenOut = false;                                // false: this shape's texts translate one by one
        std::vector<std::pair<qsizetype, bool>> likeLiterals;         // see JetParser::likeLiterals
        std::map<QString, std::shared_ptr<const FileSchema>> schemas; // what it was translated against
    };

    std::shared_ptr<const Shape> find(const QString &key) const;
    void keep(const QString &key, std::shared_ptr<const Shape> shape);

    // A text met before, with its shape and the literals taken out of it: the same select opened again (a list
    // refreshed, a customer's day printed) is neither tokenised nor cut into its shape again.
    struct Text
    {
        std::shared_ptr<const Shape> shape;
        QVariantList literals;
    };
    // By the file's alias and the text as the program wrote it.
    std::shared_ptr<const Text> findText(const QString &alias, const QString &text) const;
    void keepText(const QString &alias, const QString &text, std::shared_ptr<const Text> kept);
    // Whether the text came lately, noting that it came: a text is kept when it comes a second time, so that one
    // met once (a sum of one product on one day) is not copied into the texts kept, nor pushes one out.
    bool cameBefore(const QString &alias, const QString &text);

private:
    static constexpr int kMaxShapes = 512;
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const Shape>> m_shapes;
    // Keyed by the pair rather than one text made of both: a text met once (a sum of one product on one day) costs
    // no copy of itself.
    QHash<std::pair<QString, QString>, std::shared_ptr<const Text>> m_texts;
    static constexpr std::size_t kCameLately = 64;
    std::array<std::size_t, kCameLately> m_cameLately{}; // the hashes of the texts that came last
    std::size_t m_nextCame = 0;
};

} // namespace db
