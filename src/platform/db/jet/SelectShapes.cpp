#include "platform/db/jet/SelectShapes.h"

#include <algorithm>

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

std::shared_ptr<const SelectShapes::Text> SelectShapes::findText(const QString &alias, const QString &text) const
{
    const std::lock_guard lock(m_mutex);
    return m_texts.value({alias, text});
}

void SelectShapes::keepText(const QString &alias, const QString &text, std::shared_ptr<const Text> kept)
{
    const std::lock_guard lock(m_mutex);
    std::pair<QString, QString> key{alias, text};
    if (m_texts.size() >= kMaxShapes && !m_texts.contains(key))
        m_texts.clear();
    m_texts.insert(std::move(key), std::move(kept));
}

bool SelectShapes::cameBefore(const QString &alias, const QString &text)
{
    // Two texts of one hash pass for one: the second is kept at its first coming, which costs only the copy.
    const std::size_t hash = qHashMulti(0, alias, text);
    const std::lock_guard lock(m_mutex);
    if (std::find(m_cameLately.begin(), m_cameLately.end(), hash) != m_cameLately.end())
        return true;
    m_cameLately[m_nextCame] = hash;
    m_nextCame = (m_nextCame + 1) % kCameLately;
    return false;
}

} // namespace db
