#pragma once

#include <QString>

class ScenarioHome;

// Runs one script in this process: parses all of it first (a wrong line fails before anything runs), then runs
// each command in order, on the offscreen platform, in the given home, with the program's clock frozen and moved
// only by the script and every message box answered by the script.
//
// Answers are queued for the next command that runs the program; an answer that command leaves unasked is an
// error on its line. Returns 0 when every line ran and every check held; otherwise prints
// "error: line N: <why>" and returns 1.
class ScenarioRunner
{
public:
    explicit ScenarioRunner(ScenarioHome &home);
    int run(const QString &scriptPath);

private:
    ScenarioHome &m_home;
};
