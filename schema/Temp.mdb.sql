-- Work copy of the journal: a Datam table of exactly the tablet journal's
-- layout, shipped empty.
.read parts/Datam.sql
