-- Serial numbers captured for the items of a posting, one row per number.
-- Text columns default to the empty text (an empty serial number never
-- matches a typed one) and numbers to 0; the date has no default.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.
CREATE TABLE "SeriNo" (
  "StokKod"  TEXT DEFAULT '',
  "CariKod"  TEXT DEFAULT '',
  "StokAd"   TEXT DEFAULT '',
  "CariAd"   TEXT DEFAULT '',
  "Tarih"    DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "alsat"    TEXT DEFAULT '',
  "AlFiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("AlFiyat") <> 'text' AND typeof("AlFiyat") <> 'blob'),
  "barcode"  TEXT DEFAULT '',
  "BarCode1" TEXT DEFAULT '',
  "DigerId"  TEXT DEFAULT '',
  "yeni"     INTEGER DEFAULT 0 CHECK (typeof("yeni") <> 'text' AND typeof("yeni") <> 'blob')
);
-- Text keys in the collation JET of every text comparison (jx_ indexes).
CREATE INDEX "jx_SeriNo_barcode" ON "SeriNo" ("barcode" COLLATE JET);
CREATE INDEX "jx_SeriNo_BarCode1" ON "SeriNo" ("BarCode1" COLLATE JET);
CREATE INDEX "jx_SeriNo_DigerId" ON "SeriNo" ("DigerId" COLLATE JET);
CREATE INDEX "ix_SeriNo_yeni" ON "SeriNo" ("yeni");
