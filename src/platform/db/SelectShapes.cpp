#include "platform/db/SelectShapes.h"

namespace db {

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

} // namespace db
