// Builds one database template: a fresh SQLite file holding the tables of one
// SQL script. Used at build time only.
//
// A script line of the form ".read RELATIVE/PATH" is replaced by the text of
// that file (relative to the script's own folder), so that a table shared by
// several files (the journal) is defined once.
//
// Text indexes use the collation JET, which SQLite must know to create them:
// the tool loads it from the data layer's loadable extension, as any other
// program that writes the data files has to.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int maxReadDepth = 8;

bool expandScript(const std::filesystem::path &file, std::string &out, int depth)
{
    if (depth > maxReadDepth) {
        std::fprintf(stderr, "%s: .read nested too deeply\n", file.string().c_str());
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return false;
    }
    const std::string directive = ".read ";
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(directive, 0) == 0) {
            std::string name = line.substr(directive.size());
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                name.pop_back();
            if (!expandScript(file.parent_path() / name, out, depth + 1))
                return false;
            continue;
        }
        out += line;
        out += '\n';
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vr_mktemplate OUTPUT SCRIPT EXTENSION\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string script;
    if (!expandScript(argv[2], script, 0))
        return 1;

    const std::string tmp = out + ".tmp";
    std::remove(tmp.c_str());
    sqlite3 *db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", tmp.c_str());
        sqlite3_close(db);
        return 1;
    }
    // As the programs open every file: its schema not trusted, the engine defensive. The templates' own checks and
    // indexes must work so.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    char *err = nullptr;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    if (sqlite3_load_extension(db, argv[3], nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[3], err ? err : "cannot load");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    const std::string sql = "PRAGMA journal_mode=DELETE; BEGIN;" + script + "\nCOMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[2], err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
