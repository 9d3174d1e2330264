#pragma once

#include <QString>

class ProgramHost;
class ScenarioHome;

// A data file as a script names it: "Cari.mdb" is the file of that name in the program's data folder (the network
// folder's firm-prefixed file in network mode), "central:PATH" a file under the UNC root. The file must exist.
class DataFiles
{
public:
    static QString resolve(const QString &name, const ProgramHost &host, const ScenarioHome &home);
};
