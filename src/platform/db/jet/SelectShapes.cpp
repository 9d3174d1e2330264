#include "platform/db/jet/SelectShapes.h"

namespace db {

std::shared_ptr<const SelectShapes::Shape> SelectShapes::find(const QString &key) const
{
    const std::lock_guard lock(m_mutex);
    return m_shapes.value(key);
}

void SelectShapes::keep(const QString &key, std::shared_ptr<const Shape> shape)
{
    const std::lock_guard lock(m_mutex);
    // Shapes are few; a program that makes them without end starts over rather than grows.
    if (m_shapes.size() >= kMaxShapes && !m_shapes.contains(key))
        m_shapes.clear();
    m_shapes.insert(key, std::move(shape));
}

std::shared_ptr<const SelectShapes::Text> SelectShapes::findText(const QString &key) const
{
    const std::lock_guard lock(m_mutex);
    return m_texts.value(key);
}

void SelectShapes::keepText(const QString &key, std::shared_ptr<const Text> text)
{
    const std::lock_guard lock(m_mutex);
    if (m_texts.size() >= kMaxShapes && !m_texts.contains(key))
        m_texts.clear();
    m_texts.insert(key, std::move(text));
}

} // namespace db
