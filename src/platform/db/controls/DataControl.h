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
class DataControl : public QObject
{
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    QString RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString &source)
    {
        m_recordSource = source;
        m_parameters.clear();
    }
    // A select with "?" placeholders and the values bound to them in order, at every refresh until the record
    // source is set again: typed text enters the query as a value, never as SQL.
    void setRecordSource(const QString &source, const QVariantList &parameters)
    {
        m_recordSource = source;
        m_parameters = parameters;
    }
    const QVariantList &parameters() const { return m_parameters; }
    // The connect string the forms give the control: kept, not used.
    QString Connect() const { return m_connect; }
    void setConnect(const QString &connect) { m_connect = connect; }

    // Opens the recordset again from the file and the record source, positioned on its first row. A missing
    // file, table or field throws (DatabaseError or SqlError) and leaves the control without a recordset.
    void Refresh();
    // The open recordset; a Refresh replaces it. Throws DatabaseError(Closed) when there is none. The caller shares
    // its ownership: code that walks it while a handler refreshes the control goes on walking the old rows (no
    // longer bound to the control) instead of freed memory. Hold the pointer for the length of the walk.
    std::shared_ptr<db::Recordset> Recordset() const;
    bool hasRecordset() const { return m_recordset != nullptr; }
    // The recordset for a look that runs no code of the program's (a row count, a cell of a list), without sharing
    // its ownership; null when there is none.
    db::Recordset *peekRecordset() const { return m_recordset.get(); }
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
    void release(); // lets go of the recordset, telling nobody
    void forward(int change, int position);

    QString m_databaseName;
    QString m_recordSource;
    QVariantList m_parameters;
    QString m_connect;
    // The folder's connection stays open between refreshes, also while no recordset is open: opening it again
    // (files attached, their schema read) would cost every refresh more than the query itself.
    std::shared_ptr<Connection> m_lastConnection;
    std::shared_ptr<db::Recordset> m_recordset;
    // A handler may refresh or close this control while the recordset that raised the signal is still inside
    // its own method; such recordsets are kept alive until the next Refresh or Close outside any signal.
    int m_delivering = 0;
    std::vector<std::shared_ptr<db::Recordset>> m_retired;
};

} // namespace db
