#include "platform/db/jet/JetTranslator.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlError.h"
#include "platform/db/jet/JetLikePattern.h"
#include "platform/db/jet/JetParser.h"
#include "platform/db/jet/JetTokenizer.h"
#include "platform/db/jet/SelectShapes.h"
#include "platform/db/jet/TurkishText.h"

namespace db {

JetTranslator::JetTranslator(QString alias, std::function<QString(const QString &path)> fileAlias, SchemaLookup schema,
                             std::shared_ptr<SelectShapes> shapes)
    : m_alias(std::move(alias)), m_fileAlias(std::move(fileAlias)), m_schema(std::move(schema)),
      m_shapes(std::move(shapes))
{
}

TranslatedSelect JetTranslator::select(const QString &jetSelectOrTableName) const
{
    return JetParser(jetSelectOrTableName, m_alias, m_fileAlias, m_schema).selectOrTable();
}

namespace {

// The k-th mark of a translation made with its literals taken out, numbered as a placeholder after the first ones.
void numberLiterals(QString &sql, qsizetype first, qsizetype count)
{
    for (qsizetype k = 0; k < count; ++k)
        sql.replace(JetParser::literalMark(k), QStringLiteral("?%1").arg(first + k + 1));
}

bool startsRange(const QString &pattern)
{
    return !turkish::prefixEnd(JetLikePattern::literalPrefix(pattern)).isEmpty();
}

// Literals are taken out of a text that holds no mark of its own and no broken character (whose bound value might
// not read as the engine reads it in the SQL).
bool canTakeOut(const QString &text)
{
    return !text.contains(QLatin1Char('\x01')) && text.isValidUtf16();
}

// The shape of a text: each literal's span (quotes and the blanks after it) cut down to one mark, after the prefix;
// the literals' values go into literals, in order. Blanks before the first token are part of it unless it is a
// literal; a text of blanks alone has the prefix for its shape.
QString shapeOf(const QString &text, QString prefix, QVariantList &literals)
{
    std::optional<std::vector<JetLiteral>> found = jetLiterals(text);
    if (!found) {
        // An unclosed literal or bracketed name, or a date literal with no date: the tokens say which.
        tokenizeJet(text);
        throw SqlError(QStringLiteral("Unreadable literal"), text);
    }
    qsizetype firstToken = 0;
    while (firstToken < text.size() && text.at(firstToken).isSpace())
        ++firstToken;
    QString key = std::move(prefix);
    key.reserve(key.size() + text.size()); // nothing to do where the caller made room for the text
    literals.clear();
    if (firstToken == text.size())
        return key;
    literals.reserve(qsizetype(found->size()));
    qsizetype from = 0;
    for (JetLiteral &literal : *found) {
        if (literal.offset == firstToken)
            from = firstToken;
        key += QStringView(text).mid(from, literal.offset - from);
        key += QLatin1Char('\x01');
        literals.emplace_back(std::move(literal.value));
        from = literal.next;
    }
    key += QStringView(text).mid(from);
    return key;
}

// A shape's translation serves a text with these literals while the stored schemas it was made from stand and each
// Like pattern it reads a range for still begins with plain characters (or still does not).
bool holds(const SelectShapes::Shape &shape, const SchemaLookup &schema, const QVariantList &literals)
{
    // Made on another connection, a shape may name a file this one has not attached: it does not hold here.
    for (const auto &[alias, file] : shape.schemas) {
        try {
            if (!schema || schema(alias) != file)
                return false;
        } catch (const DatabaseError &) {
            return false;
        }
    }
    for (const auto &[k, ranged] : shape.likeLiterals) {
        if (startsRange(literals.at(k).toString()) != ranged)
            return false;
    }
    return true;
}

} // namespace

TranslatedSelect JetTranslator::boundSelect(const QString &jetSelectOrTableName) const
{
    const QString &text = jetSelectOrTableName;
    if (!m_shapes || !canTakeOut(text))
        return select(text);

    QVariantList literals;
    if (const std::shared_ptr<const SelectShapes::Text> known = m_shapes->findText(m_alias, text)) {
        literals = known->literals;
        if (known->shape->literalsTakenOut && holds(*known->shape, m_schema, literals)) {
            TranslatedSelect out = known->shape->select;
            out.literals = std::move(literals);
            return out;
        }
    }

    QString prefix;
    prefix.reserve(m_alias.size() + 1 + text.size());
    prefix += m_alias;
    prefix += QLatin1Char('\x02');
    const QString key = shapeOf(text, std::move(prefix), literals);
    std::shared_ptr<const SelectShapes::Shape> shape = m_shapes->find(key);
    if (!shape || !holds(*shape, m_schema, literals)) {
        JetParser parser(text, m_alias, m_fileAlias, m_schema);
        parser.takeOutLiterals();
        auto made = std::make_shared<SelectShapes::Shape>();
        made->select = parser.selectOrTable();
        made->literalsTakenOut = parser.literalsTakenOut();
        made->likeLiterals = parser.likeLiterals();
        made->schemas = parser.schemasUsed();
        if (made->literalsTakenOut) {
            TranslatedSelect &s = made->select;
            const qsizetype first = qsizetype(parser.parameters().size());
            // A keyset reads its rows by a select of its Where and Order By alone: every literal must be there.
            if (s.keyset) {
                const QString keyed = s.where + QLatin1Char(' ') + s.orderBy;
                for (qsizetype k = 0; k < literals.size(); ++k)
                    made->literalsTakenOut = made->literalsTakenOut && keyed.contains(JetParser::literalMark(k));
            }
            numberLiterals(s.sql, first, literals.size());
            numberLiterals(s.where, first, literals.size());
            numberLiterals(s.orderBy, first, literals.size());
            s.shared = true;
        }
        shape = made;
        m_shapes->keep(key, shape);
    }
    if (!shape->literalsTakenOut)
        return select(text);
    if (m_shapes->cameBefore(m_alias, text))
        m_shapes->keepText(m_alias, text,
                           std::make_shared<const SelectShapes::Text>(SelectShapes::Text{shape, literals}));
    TranslatedSelect out = shape->select;
    out.literals = std::move(literals);
    return out;
}

QString JetTranslator::statement(const QString &jetSql) const
{
    return translate(jetSql).sql;
}

TranslatedStatement JetTranslator::translate(const QString &jetSql) const
{
    JetParser parser(jetSql, m_alias, m_fileAlias, m_schema);
    TranslatedStatement out;
    out.sql = parser.statement();
    out.parameters = parser.parameters();
    return out;
}

QString JetTranslator::expression(const QString &jetCriterion) const
{
    return JetParser(jetCriterion, m_alias, m_fileAlias, m_schema).criterion();
}

QString JetTranslator::expression(const QString &jetCriterion, const QString &storedTable) const
{
    return JetParser(jetCriterion, m_alias, m_fileAlias, m_schema).criterion(storedTable);
}

TranslatedCriterion JetTranslator::boundExpression(const QString &jetCriterion, const QString &storedTable) const
{
    const QString &text = jetCriterion;
    if (!m_shapes || !canTakeOut(text))
        return {expression(text, storedTable), {}};
    QVariantList literals;
    // The table's length goes first, so that no table name and criterion run together into another's key.
    QString prefix;
    prefix.reserve(m_alias.size() + 24 + storedTable.size() + text.size());
    prefix += m_alias;
    prefix += QLatin1Char('\x04');
    prefix += QString::number(storedTable.size());
    prefix += QLatin1Char(':');
    prefix += storedTable;
    prefix += QLatin1Char('\x02');
    const QString key = shapeOf(text, std::move(prefix), literals);
    std::shared_ptr<const SelectShapes::Shape> shape = m_shapes->find(key);
    if (!shape || !holds(*shape, m_schema, literals)) {
        JetParser parser(text, m_alias, m_fileAlias, m_schema);
        parser.takeOutLiterals();
        auto made = std::make_shared<SelectShapes::Shape>();
        try {
            made->select.where = parser.criterion(storedTable);
        } catch (const SqlError &) {
            return {expression(text, storedTable), {}}; // which fails in its own words
        }
        // A "?" of the criterion's own stays unbound (Null), as the criterion reads one by one.
        made->literalsTakenOut = parser.literalsTakenOut() && parser.parameters().empty();
        made->likeLiterals = parser.likeLiterals();
        made->schemas = parser.schemasUsed();
        numberLiterals(made->select.where, 0, literals.size());
        shape = made;
        m_shapes->keep(key, shape);
    }
    if (!shape->literalsTakenOut)
        return {expression(text, storedTable), {}};
    return {shape->select.where, std::move(literals)};
}

} // namespace db
