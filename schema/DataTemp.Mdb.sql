-- Account-statement work file, shipped next to the programs: the table
-- CariHareket holds one customer's statement at a time, each movement with
-- the running balance after it and that balance's side. Rebuilt on every
-- statement; shipped empty.
CREATE TABLE "CariHareket" (
  "Tarih"    DATETIME,
  "Aciklama" TEXT DEFAULT '',
  "Borc"     REAL DEFAULT 0,
  "Alacak"   REAL DEFAULT 0,
  "Bakiye"   REAL DEFAULT 0,
  "Hesap"    TEXT DEFAULT 'Borç'
);
