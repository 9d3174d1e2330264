/*
 * Adds the checking commands to the map and carries them out: text is checked against the
 * collected output, a row against a database query. A check that holds returns quietly, and one
 * that fails throws ScenarioError with what was wanted.
 */
#include "CheckCommands.h"

#include "DataFiles.h"
#include "LookCommands.h"
#include "ScenarioError.h"
#include "ScenarioOutput.h"
#include "SqlReader.h"

CheckCommands::CheckCommands(ScenarioContext &context) : m_context(context)
{
}

// The handlers capture this, so the object must outlive the map's use of them.
void CheckCommands::registerInto(CommandMap &map)
{
    map[QStringLiteral("expect")] = [this](const Command &c) { expect(c, true); };
    map[QStringLiteral("expect-not")] = [this](const Command &c) { expect(c, false); };
    map[QStringLiteral("expect-row")] = [this](const Command &c) { expectRow(c); };
}

void CheckCommands::expect(const Command &command, bool present)
{
    const bool held = m_context.output.holds(command.arg(0));
    m_context.output.checked();
    if (held != present) {
        throw ScenarioError(QStringLiteral("%1 \"%2\"")
                                .arg(present ? QStringLiteral("expected") : QStringLiteral("did not expect"),
                                     ScenarioOutput::oneLine(command.arg(0))));
    }
}

void CheckCommands::expectRow(const Command &command)
{
    const QString file = DataFiles::resolve(command.arg(0), m_context.host, m_context.home);
    const QList<QStringList> rows = SqlReader::run(file, command.arg(1));
    // The first two arguments are the file and the query; the rest are the row's cells as text, in
    // column order.
    const QStringList wanted = command.args.mid(2);
    // Two matching rows fail as well, and so does a row with more or fewer columns than values
    // given.
    if (rows.size() == 1 && rows.first() == wanted)
        return;
    const QStringList got = LookCommands::rowLines(rows);
    throw ScenarioError(QStringLiteral("expected the one row \"%1\", got %2")
                            .arg(ScenarioOutput::oneLine(wanted.join(u'\t')),
                                 got.isEmpty() ? QStringLiteral("no row") : ScenarioOutput::oneLine(got.join(u'\n'))));
}
