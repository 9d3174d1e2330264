-- A file of the tablet's data folder that is seeded by name but never opened.
-- It holds no tables; setting the schema version only makes sure the file is
-- written out as a complete, empty database rather than a zero-length file.
PRAGMA user_version = 1;
