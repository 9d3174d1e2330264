#pragma once

#include "platform/db/jet/FileSchema.h"
#include "platform/db/jet/JetTranslator.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace db {

// Translations of selects and find criteria by shape: the text with its text and date literals taken out. Handlers
// write their values into the SQL, so the same select or find comes back with other codes and days many times a
// second; one translation, and one prepared statement, serves them all with the values bound. One per connection.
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
    std::shared_ptr<const Text> findText(const QString &key) const;
    void keepText(const QString &key, std::shared_ptr<const Text> text);

private:
    static constexpr int kMaxShapes = 512;
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const Shape>> m_shapes;
    QHash<QString, std::shared_ptr<const Text>> m_texts;
};

} // namespace db
