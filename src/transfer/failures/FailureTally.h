#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <initializer_list>

namespace transfer {

// What went wrong in a transfer routine, kept for the one message the window shows after it: how many rows stay
// for the next transfer (rows that failed, and rows a step that stopped never reached), whether a whole phase or
// step stopped, and the first cause in the operator's words. Empty when everything went.
class FailureTally
{
public:
    // Runs one phase of a continue-after-error routine: a phase that throws stops there, is noted with its cause,
    // and the routine goes on. True when the phase ran to its end.
    bool phases(const std::function<void()> &run);
    void phases(std::initializer_list<std::function<void()>> runs);
    // A phase that stopped on `error` (caught by the routine itself).
    void stopped(const std::exception &error);
    // Rows that failed (and stay for the next transfer), with the first cause among them ("" when none is known).
    void rows(int failed, const QString &cause);
    void add(const FailureTally &other);

    bool failed() const { return m_rowsLeft > 0 || m_phaseFailed || !m_firstCause.isEmpty(); }
    int rowsLeft() const { return m_rowsLeft; }
    bool phaseFailed() const { return m_phaseFailed; }
    const QString &firstCause() const { return m_firstCause; }
    // The operator's message: "" when nothing failed. Besides the first cause, it names the cause of every phase that
    // stopped (a row skipped before a phase stopped must not hide why the phase stopped).
    QString message() const;
    void clear() { *this = FailureTally(); }

private:
    void cause(const QString &why);

    int m_rowsLeft = 0;
    bool m_phaseFailed = false;
    QString m_firstCause;
    QStringList m_stops; // the causes of the phases that stopped, each once
};

} // namespace transfer
