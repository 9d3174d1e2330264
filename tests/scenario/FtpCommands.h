#pragma once

#include "ScenarioContext.h"

#include <memory>

class TestFtpServer;

// The scenario's FTP server: `ftp-server [USER PASSWORD]` starts a real server on the loopback that serves the
// folder "ftp" of the scenario's home read-write, and stores its address, the user and the sealed password under
// the program's "Size" settings, as the FTP dialog would; `ftp-files` lists what it holds.
class FtpCommands
{
public:
    explicit FtpCommands(ScenarioContext &context);
    ~FtpCommands();
    void registerInto(CommandMap &map);

private:
    void start(const Command &command);
    void files();

    ScenarioContext &m_context;
    std::unique_ptr<TestFtpServer> m_server;
};
