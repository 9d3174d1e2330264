-- Central staging file of the salesman mode: the table Plasiyer receives the
-- journal lines that salesmen's tablets send, for the central accounting
-- program to process. It lives only on the central side; the template serves
-- whoever sets up a central folder. Guncel must default to the empty text:
-- a row counts as waiting for processing exactly while Guncel is ''.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.
CREATE TABLE "Plasiyer" (
  "CariHarKod" TEXT DEFAULT '',
  "StokHarKod" TEXT DEFAULT '',
  "Unvan"      TEXT DEFAULT '',
  "StokAd"     TEXT DEFAULT '',
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") <> 'text' AND typeof("Fiyat") <> 'blob'),
  "Miktar"     REAL DEFAULT 0 CHECK (typeof("Miktar") <> 'text' AND typeof("Miktar") <> 'blob'),
  "Tutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tutar") <> 'text' AND typeof("Tutar") <> 'blob'),
  "Tarih"      DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "Diger"      TEXT DEFAULT '',
  "durum"      TEXT DEFAULT '',
  "Tahsilat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tahsilat") <> 'text' AND typeof("Tahsilat") <> 'blob'),
  "Birim"      TEXT DEFAULT '',
  "Yeni"       INTEGER DEFAULT 0 CHECK (typeof("Yeni") <> 'text' AND typeof("Yeni") <> 'blob'),
  "Plasiyer"   TEXT DEFAULT '',
  "Aciklama"   TEXT DEFAULT '',
  "Kar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Kar") <> 'text' AND typeof("Kar") <> 'blob'),
  "Guncel"     TEXT DEFAULT ''
);
-- Text keys in the collation JET of every text comparison (jx_ indexes).
CREATE INDEX "jx_Plasiyer_Plasiyer" ON "Plasiyer" ("Plasiyer" COLLATE JET);
-- A staged line by its journal identifier: a line staged already is never staged again.
CREATE INDEX "jx_Plasiyer_Diger" ON "Plasiyer" ("Diger" COLLATE JET);
