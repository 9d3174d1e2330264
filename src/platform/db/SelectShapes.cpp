/*
 * Two bounded maps, one of shapes and one of texts, guarded by one mutex. Entries are handed out
 * as shared pointers, so one in use outlives the emptying of its map.
 */
#include "platform/db/SelectShapes.h"

namespace db {

// Null when nothing is kept under the key.
std::shared_ptr<const SelectShapes::Shape> SelectShapes::find(const QString &key) const
{
    const std::lock_guard lock(mutex_);
    return shapes_.value(key);
}

void SelectShapes::keep(const QString &key, std::shared_ptr<const Shape> shape)
{
    const std::lock_guard lock(mutex_);
    // Shapes are few; a program that makes them without end starts over rather than grows.
    if (shapes_.size() >= kMaxShapes && !shapes_.contains(key))
        shapes_.clear();
    shapes_.insert(key, std::move(shape));
}

std::shared_ptr<const SelectShapes::Text> SelectShapes::findText(const QString &key) const
{
    const std::lock_guard lock(mutex_);
    return texts_.value(key);
}

void SelectShapes::keepText(const QString &key, std::shared_ptr<const Text> text)
{
    const std::lock_guard lock(mutex_);
    // Replacing a kept key adds nothing, so a full map is emptied only for a new one.
    if (texts_.size() >= kMaxShapes && !texts_.contains(key))
        texts_.clear();
    texts_.insert(key, std::move(text));
}

} // namespace db
