-- Tablet journal: the table Datam, one row per confirmed line. The first
-- upload of the transfer program also copies this file to start the shared
-- exchange journal on the central side, which is why the delivery columns
-- live here too.
.read parts/Datam.sql
