-- Central staging file of the salesman mode: the table Plasiyer receives the
-- journal lines that salesmen's tablets send, for the central accounting
-- program to process. It lives only on the central side; the template serves
-- whoever sets up a central folder. Guncel must default to the empty text:
-- a row counts as waiting for processing exactly while Guncel is ''.
CREATE TABLE "Plasiyer" (
  "CariHarKod" TEXT DEFAULT '',
  "StokHarKod" TEXT DEFAULT '',
  "Unvan"      TEXT DEFAULT '',
  "StokAd"     TEXT DEFAULT '',
  "Fiyat"      REAL DEFAULT 0,
  "Miktar"     REAL DEFAULT 0,
  "Tutar"      REAL DEFAULT 0,
  "Tarih"      DATETIME,
  "Diger"      TEXT DEFAULT '',
  "durum"      TEXT DEFAULT '',
  "Tahsilat"   REAL DEFAULT 0,
  "Birim"      TEXT DEFAULT '',
  "Yeni"       INTEGER DEFAULT 0,
  "Plasiyer"   TEXT DEFAULT '',
  "Aciklama"   TEXT DEFAULT '',
  "Kar"        REAL DEFAULT 0,
  "Guncel"     TEXT DEFAULT ''
);
CREATE INDEX "ix_Plasiyer_Plasiyer" ON "Plasiyer" ("Plasiyer");
