// The layer's collation JET and its jet_* functions as a SQLite loadable extension, so that the sqlite3 shell and
// any other program can read and write data files whose text indexes use the collation:
//   sqlite3 Cari.mdb  then  .load build/lib/jet
// SQLite derives the entry point sqlite3_jet_init from the file name.
//
// The Jet group calls SQLite by the names of its entry points, as the programs link them. A program that loads the
// extension brings its own SQLite, maybe built into the program, so the extension links none: it defines each entry
// point the group calls as a call through the table of entry points that the loading program hands over. They are
// hidden, as everything of the module but its entry point, so that they never stand in for the program's own.
// (SQLITE_CORE keeps sqlite3ext.h from renaming the calls of this file into calls through the table.)
#define SQLITE_CORE 1
#include "platform/db/jet/JetFunctions.h"

#include <sqlite3ext.h>

namespace {

const sqlite3_api_routines *api = nullptr;

} // namespace

extern "C" {

int sqlite3_create_function_v2(sqlite3 *db, const char *name, int arguments, int textEncoding, void *app,
                               void (*function)(sqlite3_context *, int, sqlite3_value **),
                               void (*step)(sqlite3_context *, int, sqlite3_value **), void (*final)(sqlite3_context *),
                               void (*destroy)(void *))
{
    return api->create_function_v2(db, name, arguments, textEncoding, app, function, step, final, destroy);
}

int sqlite3_create_collation_v2(sqlite3 *db, const char *name, int textEncoding, void *argument,
                                int (*compare)(void *, int, const void *, int, const void *), void (*destroy)(void *))
{
    return api->create_collation_v2(db, name, textEncoding, argument, compare, destroy);
}

void *sqlite3_malloc64(sqlite3_uint64 bytes)
{
    return api->malloc64(bytes);
}

void *sqlite3_realloc64(void *memory, sqlite3_uint64 bytes)
{
    return api->realloc64(memory, bytes);
}

void sqlite3_free(void *memory)
{
    api->free(memory);
}

void *sqlite3_aggregate_context(sqlite3_context *context, int bytes)
{
    return api->aggregate_context(context, bytes);
}

void *sqlite3_get_auxdata(sqlite3_context *context, int argument)
{
    return api->get_auxdata(context, argument);
}

void sqlite3_set_auxdata(sqlite3_context *context, int argument, void *data, void (*destroy)(void *))
{
    api->set_auxdata(context, argument, data, destroy);
}

void sqlite3_result_double(sqlite3_context *context, double value)
{
    api->result_double(context, value);
}

void sqlite3_result_error(sqlite3_context *context, const char *message, int bytes)
{
    api->result_error(context, message, bytes);
}

void sqlite3_result_error_nomem(sqlite3_context *context)
{
    api->result_error_nomem(context);
}

void sqlite3_result_int(sqlite3_context *context, int value)
{
    api->result_int(context, value);
}

void sqlite3_result_int64(sqlite3_context *context, sqlite3_int64 value)
{
    api->result_int64(context, value);
}

void sqlite3_result_null(sqlite3_context *context)
{
    api->result_null(context);
}

void sqlite3_result_text(sqlite3_context *context, const char *text, int bytes, void (*destroy)(void *))
{
    api->result_text(context, text, bytes, destroy);
}

void sqlite3_result_text64(sqlite3_context *context, const char *text, sqlite3_uint64 bytes, void (*destroy)(void *),
                           unsigned char encoding)
{
    api->result_text64(context, text, bytes, destroy, encoding);
}

void sqlite3_result_value(sqlite3_context *context, sqlite3_value *value)
{
    api->result_value(context, value);
}

int sqlite3_value_bytes(sqlite3_value *value)
{
    return api->value_bytes(value);
}

double sqlite3_value_double(sqlite3_value *value)
{
    return api->value_double(value);
}

sqlite3_value *sqlite3_value_dup(const sqlite3_value *value)
{
    return api->value_dup(value);
}

void sqlite3_value_free(sqlite3_value *value)
{
    api->value_free(value);
}

int sqlite3_value_int(sqlite3_value *value)
{
    return api->value_int(value);
}

sqlite3_int64 sqlite3_value_int64(sqlite3_value *value)
{
    return api->value_int64(value);
}

const unsigned char *sqlite3_value_text(sqlite3_value *value)
{
    return api->value_text(value);
}

int sqlite3_value_type(sqlite3_value *value)
{
    return api->value_type(value);
}

__attribute__((visibility("default"))) int sqlite3_jet_init(sqlite3 *db, char **, const sqlite3_api_routines *routines)
{
    api = routines;
    return db::registerJetFunctions(db);
}

} // extern "C"
