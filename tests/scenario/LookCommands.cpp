/*
 * Lets a script look at the state of the running program: controls, grids, database rows,
 * settings, files and printed documents. Each command fetches its data through a helper, turns it
 * into lines that start with a fixed word, and hands them to the output in one look call. The
 * commands read the program's controls and do not operate them. The prefix tells the lines of
 * different commands apart when a script matches them.
 */
#include "LookCommands.h"

#include "ControlResolver.h"
#include "ControlState.h"
#include "DataFiles.h"
#include "FileListing.h"
#include "ProgramHost.h"
#include "ScenarioError.h"
#include "ScenarioHome.h"
#include "ScenarioOutput.h"
#include "SettingsListing.h"
#include "SqlReader.h"

#include "platform/print/Printer.h"

#include <QTableView>

namespace {

constexpr int kDefaultGridRows = 20;

// Each value is put through oneLine before the joining, so the tabs between the cells are added
// afterwards and stay as separators.
QString cells(const QStringList &values)
{
    QStringList shown;
    for (const QString &value : values)
        shown << ScenarioOutput::oneLine(value);
    return shown.join(u'\t');
}

} // namespace

LookCommands::LookCommands(ScenarioContext &context) : m_context(context)
{
}

void LookCommands::registerInto(CommandMap &map)
{
    // The handlers capture this object, so it has to outlive the map's use of them.
    map[QStringLiteral("show")] = [this](const Command &c) { show(c); };
    map[QStringLiteral("grid")] = [this](const Command &c) { grid(c); };
    map[QStringLiteral("sql")] = [this](const Command &c) { sql(c); };
    map[QStringLiteral("settings")] = [this](const Command &c) {
        // Without an argument the listing receives a null string in place of a name.
        m_context.output.look(
            prefixed(QStringLiteral("settings: "), SettingsListing::list(c.has(0) ? c.arg(0) : QString())));
    };
    map[QStringLiteral("files")] = [this](const Command &c) { files(c); };
    map[QStringLiteral("printed")] = [this](const Command &) { printed(); };
}

// Every document ended since the last look, page by page.
void LookCommands::printed()
{
    QStringList lines;
    for (const print::PrintedDocument &document : print::Printer::instance().takeEnded())
        lines << document.textView();
    m_context.output.look(prefixed(QStringLiteral("printed: "), lines));
}

QStringList LookCommands::prefixed(const QString &prefix, const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines)
        result << prefix + line;
    return result;
}

QStringList LookCommands::rowLines(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << QStringLiteral("row: ") + cells(row);
    return lines;
}

void LookCommands::show(const Command &command)
{
    const QObject *control = m_context.controls.find(command.arg(0));
    m_context.output.look({QStringLiteral("show: %1 = %2")
                               .arg(command.arg(0), ScenarioOutput::oneLine(ControlState::describe(*control)))});
}

// The rows as the grid displays them: its visible columns, its own formatting.
void LookCommands::grid(const Command &command)
{
    // The requested type goes along with the lookup, because the code below needs a table view's
    // model and column state.
    const auto *view = m_context.controls.findAs<QTableView>(command.arg(0), "a grid");
    const QAbstractItemModel *model = view->model();
    // A count that is not a number converts to 0, which leaves just the caption line.
    const int wanted = command.has(1) ? command.arg(1).toInt() : kDefaultGridRows;
    // Holds the model's column numbers of the visible columns, so captions and row values stay
    // aligned: with column 1 of three hidden it becomes 0 and 2.
    QList<int> columns;
    QStringList captions;
    // A view without a model skips both loops and still prints its caption line, with no captions.
    for (int c = 0; model && c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        columns << c;
        captions << model->headerData(c, Qt::Horizontal).toString();
    }
    QStringList lines = {QStringLiteral("grid: %1: %2").arg(command.arg(0), cells(captions))};
    // Stops at whichever comes first, the wanted count or the end of the model: 5 rows with the
    // default of 20 print 5 lines.
    for (int r = 0; model && r < std::min(wanted, model->rowCount()); ++r) {
        QStringList values;
        for (const int c : columns)
            values << model->index(r, c).data(Qt::DisplayRole).toString();
        lines << QStringLiteral("grid: ") + cells(values);
    }
    m_context.output.look(lines);
}

void LookCommands::sql(const Command &command)
{
    // The script's name for the data file is resolved against the program and the scenario's home
    // before the query runs.
    const QString file = DataFiles::resolve(command.arg(0), m_context.host, m_context.home);
    m_context.output.look(rowLines(SqlReader::run(file, command.arg(1))));
}

void LookCommands::files(const Command &command)
{
    // The argument is resolved by the scenario's home first; a path that does not exist then
    // throws from the listing.
    m_context.output.look(
        prefixed(QStringLiteral("files: "), FileListing::list(m_context.home.resolve(command.arg(0)))));
}
