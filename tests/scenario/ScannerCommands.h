#pragma once

#include "ScenarioContext.h"

#include <QString>

#include <memory>

class PseudoTerminal;

// The barcode reader's other end: `scanner` opens a pseudo-terminal whose terminal side the program takes for the
// reader's serial port ("Tablet"\"BarkodPort"); `scan TEXT` sends TEXT and CR LF through it, as a scanner does.
class ScannerCommands
{
public:
    explicit ScannerCommands(ScenarioContext &context);
    ~ScannerCommands();
    void registerInto(CommandMap &map);

private:
    void scanner();
    void scan(const Command &command);

    ScenarioContext &m_context;
    std::unique_ptr<PseudoTerminal> m_scanner;
};
