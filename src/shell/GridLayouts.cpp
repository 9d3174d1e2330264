#include "shell/GridLayouts.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/vb/SequentialFile.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"

#include <QCheckBox>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <optional>

namespace shell {

namespace {

// A layout file holds a few short lines; more than this is not a layout file, and no more of it is read.
constexpr qint64 kReadLimit = 64 * 1024;
// A width beyond this many grid widths is taken for garbage.
constexpr double kMostGridWidths = 10;

struct ColumnLayout
{
    double width;
    bool visible;
};

std::optional<ColumnLayout> parseLine(QByteArray line, double mostWidth)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != 2)
        return std::nullopt;
    bool number = false;
    const double width = QString::fromLatin1(fields.at(0).trimmed()).toDouble(&number);
    if (!number || !std::isfinite(width) || width < 0 || width > mostWidth)
        return std::nullopt;
    const QByteArray flag = fields.at(1).trimmed().toUpper();
    if (flag != "#TRUE#" && flag != "#FALSE#")
        return std::nullopt;
    return ColumnLayout{width, flag == "#TRUE#"};
}

double gridWidth(const ui::DBGrid &grid)
{
    return ui::toTwips(double(grid.width()));
}

// The file as it stands; nothing when there is none. One that cannot be read (a FIFO, a link or a folder under its
// name among them, never opened as such) reads as empty: the grid keeps its columns, and the file is left as it is.
std::optional<QByteArray> readLayout(const QString &localPath)
{
    const io::RegularFile file(localPath);
    if (file.missing())
        return std::nullopt;
    return file.read(0, std::min(file.size(), kReadLimit));
}

void applyLayout(ui::DBGrid &grid, const QByteArray &content)
{
    const double mostWidth = kMostGridWidths * std::max(gridWidth(grid), 1.0);
    const QList<QByteArray> lines = content.split('\n');
    const int count = std::min(int(lines.size()), grid.columnCount());
    for (int k = 0; k < count; ++k) {
        const std::optional<ColumnLayout> layout = parseLine(lines.at(k), mostWidth);
        if (!layout)
            continue;
        ui::DBGridColumn column = grid.Columns(k);
        column.setVisible(layout->visible);
        column.setWidth(layout->width);
    }
    grid.setLeftCol(0);
    CentreHeadings(grid);
}

void buildDefaultLayout(const Screen &form, ui::DBGrid &grid)
{
    grid.setLeftCol(0);
    for (int k = 0; k < grid.columnCount(); ++k) {
        ui::DBGridColumn column = grid.Columns(k);
        const double width = HeadingTextWidth(form, grid,
                                              QStringLiteral("  ") + column.Caption().trimmed() + QStringLiteral(" "));
        if (column.Width() != width)
            column.setWidth(width);
    }
    if (grid.columnCount() > 1) {
        double others = 0;
        for (int k = 0; k < grid.columnCount(); ++k) {
            if (k != 1 && grid.Columns(k).Visible())
                others += grid.Columns(k).Width();
        }
        const double rest = gridWidth(grid) - others;
        grid.Columns(1).setWidth(rest > 0 ? rest : HeadingWidth(form, grid, 1));
    }
    CentreHeadings(grid);
}

} // namespace

QString GridLayoutSuffix(const ListViewsArea &views)
{
    if (views.CiroChk->isChecked())
        return QStringLiteral("C");
    if (views.StokChk->isChecked())
        return QStringLiteral("S");
    return {};
}

QString GridLayoutFile(const ListViewsArea &views, const ui::DBGrid &grid)
{
    return program().DataPath + grid.objectName() + GridLayoutSuffix(views) + QStringLiteral(".dat");
}

void CentreHeadings(ui::DBGrid &grid)
{
    for (int k = 0; k < grid.columnCount(); ++k) {
        ui::DBGridColumn column = grid.Columns(k);
        column.setCaption(column.Caption().trimmed());
        // The grid aligns a heading like its column; those of left- and right-aligned columns read better
        // centred over their values. Centred and general columns keep theirs.
        const int alignment = column.Alignment();
        column.setHeadAlignment(alignment == 0 || alignment == 1 ? 2 : -1);
    }
}

double HeadingTextWidth(const QWidget &window, const SharedState &state, const ui::DBGrid &grid, const QString &text)
{
    // In the window font's size with the heading font's face and boldness. The window font itself is left as it
    // is: the price column's centring measures in it.
    QFont measuring = window.font();
    if (state.WindowFont.size > 0)
        measuring.setPointSizeF(state.WindowFont.size);
    measuring.setFamily(grid.HeadFont().family());
    measuring.setBold(grid.HeadFont().bold());
    return ui::toTwips(double(QFontMetrics(measuring).horizontalAdvance(text)));
}

double HeadingTextWidth(const Screen &form, const ui::DBGrid &grid, const QString &text)
{
    return HeadingTextWidth(form, form, grid, text);
}

double HeadingWidth(const QWidget &window, const SharedState &state, ui::DBGrid &grid, int column)
{
    const double width = HeadingTextWidth(window, state, grid, grid.Columns(column).Caption().trimmed());
    return std::max(width, double(ui::kTwipsPerPixel));
}

double HeadingWidth(const Screen &form, ui::DBGrid &grid, int column)
{
    return HeadingWidth(form, form, grid, column);
}

void LoadGridLayout(Screen &form, ui::DBGrid &grid)
{
    if (grid.columnCount() == 0)
        return;
    const QString file = GridLayoutFile(form, grid);
    const std::optional<QByteArray> content = readLayout(io::toLocalPath(file));
    if (content) {
        applyLayout(grid, *content);
        return;
    }
    buildDefaultLayout(form, grid);
    grid.setLeftCol(0);
    try {
        SaveGridLayout(form, grid, 1);
    } catch (const io::FileWriteError &) {
        // The grid shows the default all the same; the file is written at the next resize or start.
    }
}

void SaveGridLayout(const ListViewsArea &views, ui::DBGrid &grid, int)
{
    CentreHeadings(grid);
    QByteArray content;
    for (int k = 0; k < grid.columnCount(); ++k) {
        const ui::DBGridColumn column = grid.Columns(k);
        content += vb::WriteFields({QVariant(float(column.Width())), QVariant(column.Visible())}).toLatin1();
        content += "\r\n";
    }
    io::AtomicFile::save(io::toLocalPath(GridLayoutFile(views, grid)), content);
    if (grid.columnCount() > 0)
        grid.setLeftCol(0);
}

} // namespace shell
