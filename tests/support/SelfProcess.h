#pragma once

#include <QProcess>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// Starts this test executable again, running one test only, with extra environment variables. Such a child test
// acts only when its variable is set and skips in a normal run.
std::unique_ptr<QProcess> startSelf(const QString &testName,
                                    const std::vector<std::pair<QString, QString>> &environment);
