-- Account-statement work file, shipped next to the programs: the table
-- CariHareket holds one customer's statement at a time, each movement with
-- the running balance after it and that balance's side. Rebuilt on every
-- statement; shipped empty.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.
CREATE TABLE "CariHareket" (
  "Tarih"    DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "Aciklama" TEXT DEFAULT '',
  "Borc" REAL CURRENCY DEFAULT 0 CHECK (typeof("Borc") <> 'text' AND typeof("Borc") <> 'blob'),
  "Alacak" REAL CURRENCY DEFAULT 0 CHECK (typeof("Alacak") <> 'text' AND typeof("Alacak") <> 'blob'),
  "Bakiye" REAL CURRENCY DEFAULT 0 CHECK (typeof("Bakiye") <> 'text' AND typeof("Bakiye") <> 'blob'),
  "Hesap"    TEXT DEFAULT 'Borç'
);
