#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace db {

class Connection;
class Recordset;

// The data control of a window: a database file, a record source (a table name or a select) and the one recordset
// opened from them. reposition() is emitted synchronously whenever the current record changes: after every move,
// successful find, Refresh, Requery, AddNew and the Update or CancelUpdate that ends an AddNew. The window connects
// its "<Name>_Reposition" handler to it.
class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString &path) { databaseName_ = path; }
    QString RecordSource() const { return recordSource_; }
    void setRecordSource(const QString &source)
    {
        recordSource_ = source;
        parameters_.clear();
    }
    // A select with "?" placeholders and the values bound to them in order, at every refresh until the record
    // source is set again: typed text enters the query as a value, never as SQL.
    void setRecordSource(const QString &source, const QVariantList &parameters)
    {
        recordSource_ = source;
        parameters_ = parameters;
    }
    const QVariantList &parameters() const { return parameters_; }
    // The connect string the forms give the control: kept, not used.
    QString Connect() const { return connect_; }
    void setConnect(const QString &connect) { connect_ = connect; }

    // Attaches the control's files to this connection rather than to their folder's own (see Database); null
    // goes back to the folder's connection.
    void setConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }

    // Opens the recordset again from the file and the record source, positioned on its first row. A missing
    // file, table or field throws (DatabaseError or SqlError) and leaves the control without a recordset.
    void Refresh();
    // The open recordset; a Refresh replaces it. Throws DatabaseError(Closed) when there is none. The caller shares
    // its ownership: code that walks it while a handler refreshes the control goes on walking the old rows (no
    // longer bound to the control) instead of freed memory. Hold the pointer for the length of the walk.
    std::shared_ptr<db::Recordset> Recordset() const;
    bool hasRecordset() const { return recordset_ != nullptr; }
    void Close();

signals:
    void reposition();
    // For the bound grid's model: the recordset was replaced or requeried, a row is coming or going, a row changed.
    void recordsetReset();
    void rowsAboutToBeAppended(int position);
    void rowsAppended();
    void rowsAboutToBeRemoved(int position);
    void rowsRemoved();
    void rowChanged(int position);
    void currentPositionChanged(int position);

private:
    void attach(std::unique_ptr<db::Recordset> recordset);
    void forward(int change, int position);

    QString databaseName_;
    QString recordSource_;
    QVariantList parameters_;
    QString connect_;
    std::shared_ptr<Connection> connection_;
    // The folder's connection stays open between refreshes, also while no recordset is open: opening it again
    // (files attached, their schema read) would cost every refresh more than the query itself.
    std::shared_ptr<Connection> lastConnection_;
    std::shared_ptr<db::Recordset> recordset_;
    // A handler may refresh or close this control while the recordset that raised the signal is still inside
    // its own method; such recordsets are kept alive until the next Refresh or Close outside any signal.
    int delivering_ = 0;
    std::vector<std::shared_ptr<db::Recordset>> retired_;
};

} // namespace db
